#!/usr/bin/env bash
# The self-extracting installer as a release makes it:
# - cpack signed with a key that is not the one the program trusts fails, and leaves nothing;
# - with the throw-away key declared as the release key, the installer comes with its signed
#   manifest, which the built zentak-update verifies, and which a changed byte breaks;
# - packaged by an ordinary account, every payload entry still belongs to 0/0;
# - installed as root over a prefix whose folders belong to another user with another mode, the
#   folders keep both and the installed files belong to root;
# - it runs through /bin/sh from a folder without the execute bit, and the installed copy runs.
#   installer_package_test.sh BUILD_DIR
set -euo pipefail
build=$1
tool=$build/bin/zentak-update
work=$(mktemp -d)
chmod 0755 "$work"
manifest_file=$build/install_manifest.txt
manifest_owner=
cleanup() {
  [ -z "$manifest_owner" ] || chown "$manifest_owner" "$manifest_file"
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

openssl genpkey -algorithm ed25519 -out "$work/key.pem" 2>/dev/null
chmod 0644 "$work/key.pem"
pubhex=$(openssl pkey -in "$work/key.pem" -pubout -outform DER | tail -c 32 | od -An -tx1 | tr -d ' \n')

# A release key that is not the built-in one fails the release.
if ZENTAK_SIGNING_KEY="$work/key.pem" cpack --config "$build/CPackConfig.cmake" -G STGZ -B "$work/wrong" \
     >"$work/wrong.log" 2>&1; then
  fail "a release signed with a key the program does not trust was made"
fi
grep -q "does not verify with the key the program" "$work/wrong.log" || { cat "$work/wrong.log"; fail "no reason given"; }
! ls "$work/wrong/"*.run* >/dev/null 2>&1 || fail "the refused release left files behind"

# Packaged by an ordinary account (as a developer's machine does), with the throw-away key
# declared as the release key.
mkdir "$work/out"
packager=()
if [ "$(id -u)" -eq 0 ]; then
  chown nobody: "$work/out"
  # cmake's install step rewrites the build's install_manifest.txt; the account may write only it.
  touch "$manifest_file"
  manifest_owner=$(stat -c %u:%g "$manifest_file")
  chown nobody: "$manifest_file"
  packager=(setpriv --reuid=nobody --regid=nogroup --clear-groups env HOME="$work/out")
fi
"${packager[@]}" env ZENTAK_SIGNING_KEY="$work/key.pem" \
  cpack --config "$build/CPackConfig.cmake" -G STGZ -B "$work/out" \
  -D CPACK_ZENTAK_RELEASE_PUBLIC_KEY="$pubhex" >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; fail "cpack"; }

shopt -s nullglob
installers=("$work/out/Zentak Game device integration "[0-9]*.[0-9]*.[0-9]*.[0-9]*" Setup.run")
[ ${#installers[@]} -eq 1 ] || { ls "$work/out"; fail "no installer with the expected name"; }
installer=${installers[0]}
name=$(basename "$installer")
version=${name#Zentak Game device integration }
version=${version% Setup.run}

# The manifest: the fields in order, the signature over all lines before it.
[ -f "$installer.sig" ] || fail "no manifest"
sha=$(sha256sum "$installer" | cut -d' ' -f1)
size=$(stat -c %s "$installer")
printf 'Zentak update manifest 1\nfile=%s\nversion=%s\nsize=%s\nsha256=%s\nkind=installer\n' \
  "$name" "$version" "$size" "$sha" >"$work/body"
head -n 6 "$installer.sig" | cmp -s - "$work/body" || { cat "$installer.sig"; fail "manifest fields"; }
sed -n '7s/^signature=//p' "$installer.sig" | perl -ne 'chomp; print pack("H*", $_)' >"$work/sig.bin"
openssl pkey -in "$work/key.pem" -pubout -out "$work/pub.pem"
openssl pkeyutl -verify -pubin -inkey "$work/pub.pem" -rawin -in "$work/body" \
  -sigfile "$work/sig.bin" >/dev/null || fail "the manifest's signature does not verify"
"$tool" verify --key "$pubhex" "$installer" >/dev/null || fail "zentak-update does not verify it"
# The built-in key is not the throw-away one.
! "$tool" verify "$installer" >/dev/null 2>&1 || fail "the built-in key verified a test release"
cp "$installer" "$work/changed.run"
cp "$installer.sig" "$work/changed.run.sig"
printf 'x' >>"$work/changed.run"
! "$tool" verify --key "$pubhex" "$work/changed.run" >/dev/null 2>&1 || fail "a changed installer verifies"

# Every payload entry belongs to 0/0 whoever packaged it.
start=$(grep -a -n -m1 '^#      Start of TAR.GZ file' "$installer" | cut -d: -f1)
tail -n +$((start + 2)) "$installer" | tar -tvzf - --numeric-owner >"$work/listing"
[ -s "$work/listing" ] || fail "empty payload"
owners=$(awk '{print $2}' "$work/listing" | sort -u)
[ "$owners" = "0/0" ] || { head "$work/listing"; fail "payload owners: $owners"; }

# Installed as the program starts it: through /bin/sh, no terminal input, over a prefix whose
# folders exist already. The installer lies in a folder without the execute bit.
mkdir -p "$work/prefix/bin" "$work/prefix/share" "$work/noexec"
cp "$installer" "$work/noexec/"
chmod 0644 "$work/noexec/$name"
if [ "$(id -u)" -eq 0 ]; then
  chown 4242:4343 "$work/prefix" "$work/prefix/bin" "$work/prefix/share"
  chmod 0750 "$work/prefix/bin" "$work/prefix/share"
fi
/bin/sh "$work/noexec/$name" --prefix="$work/prefix" --skip-license --exclude-subdir \
  </dev/null >"$work/install.log" || { cat "$work/install.log"; fail "install"; }
for f in bin/zentak bin/zentak-update bin/zentak-hid bin/ProjectAudioDriver \
         share/zentak/main_config-set.ini share/zentak/skins; do
  [ -e "$work/prefix/$f" ] || { cat "$work/install.log"; fail "not installed: $f"; }
done
if [ "$(id -u)" -eq 0 ]; then
  for d in prefix prefix/bin prefix/share; do
    [ "$(stat -c %u:%g "$work/$d")" = "4242:4343" ] || fail "$d changed its owner: $(stat -c %u:%g "$work/$d")"
  done
  for d in prefix/bin prefix/share; do
    [ "$(stat -c %a "$work/$d")" = "750" ] || fail "$d changed its mode: $(stat -c %a "$work/$d")"
  done
  bad=$(find "$work/prefix" -mindepth 1 ! -user 0 ! -path "$work/prefix/bin" ! -path "$work/prefix/share" | head -3)
  [ -z "$bad" ] || { ls -ln $bad; fail "installed files that do not belong to root"; }
else
  echo "not root: the owners of an installation as root are not checked"
fi

# The installed copy finds its resources and writes only into its own data folder.
XDG_DATA_HOME="$work/xdg" ZENTAK_DATA_ROOT= "$work/prefix/bin/zentak-update" check --simulate \
  >"$work/check.log" || { cat "$work/check.log"; fail "installed check"; }
grep -q "^Installer: Zentak Game device integration " "$work/check.log"
echo "installer test passed: $name"
