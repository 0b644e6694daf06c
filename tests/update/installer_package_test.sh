#!/usr/bin/env bash
# The self-extracting installer: cpack makes it under its name, signed with a throw-away key made
# here; the signature verifies; it installs without asking anything into a fresh prefix, and the
# installed copy runs.
#   installer_package_test.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
openssl genpkey -algorithm ed25519 -out "$work/key.pem" 2>/dev/null
openssl pkey -in "$work/key.pem" -pubout -out "$work/pub.pem"
ZENTAK_SIGNING_KEY="$work/key.pem" cpack --config "$build/CPackConfig.cmake" -B "$work/out" \
  >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; exit 1; }

shopt -s nullglob
installers=("$work/out/Zentak Game device integration "[0-9]*.[0-9]*.[0-9]*.[0-9]*" Setup.run")
[ ${#installers[@]} -eq 1 ] || { echo "no installer with the expected name:"; ls "$work/out"; exit 1; }
installer=${installers[0]}
[ -f "$installer.sig" ] || { echo "no signature"; exit 1; }
[ "$(stat -c %s "$installer.sig")" -eq 64 ] || { echo "the signature is not 64 bytes"; exit 1; }
openssl pkeyutl -verify -pubin -inkey "$work/pub.pem" -rawin -in "$installer" \
  -sigfile "$installer.sig" >/dev/null || { echo "the signature does not verify"; exit 1; }
# A changed byte no longer verifies.
cp "$installer" "$work/changed.run"
printf 'x' >> "$work/changed.run"
if openssl pkeyutl -verify -pubin -inkey "$work/pub.pem" -rawin -in "$work/changed.run" \
     -sigfile "$installer.sig" >/dev/null 2>&1; then
  echo "a changed installer still verifies"; exit 1
fi

# Started as the program starts it: directly, no terminal input, over a prefix.
chmod 0700 "$installer"
mkdir "$work/prefix"
"$installer" --prefix="$work/prefix" --skip-license --exclude-subdir </dev/null >"$work/install.log"
for f in bin/zentak bin/zentak-update bin/zentak-hid bin/ProjectAudioDriver \
         share/zentak/main_config-set.ini share/zentak/skins; do
  [ -e "$work/prefix/$f" ] || { echo "not installed: $f"; cat "$work/install.log"; exit 1; }
done
# The installed copy finds its resources and writes only into its own data folder.
XDG_DATA_HOME="$work/xdg" ZENTAK_DATA_ROOT= "$work/prefix/bin/zentak-update" check --simulate \
  >"$work/check.log" || { cat "$work/check.log"; exit 1; }
grep -q "^Installer: Zentak Game device integration " "$work/check.log"
echo "installer test passed: $(basename "$installer")"
