#!/usr/bin/env bash
# The Debian package cpack makes: its dependencies resolve on this machine (apt-get --simulate),
# lintian finds no error, it carries the desktop integration, the udev rule and the polkit action,
# and unpacked into a throw-away folder its programs run from there. Nothing is installed.
#   deb_package_test.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d)
pid=
cleanup() {
  [ -z "$pid" ] || kill -KILL "$pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

installed_before=$(dpkg-query -W -f='${Status}' zentak 2>/dev/null || true)
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1 ||
  { cat "$work/cpack.log"; fail "cpack -G DEB"; }
debs=("$work/out/"zentak_*.deb)
[ -f "${debs[0]}" ] || { ls "$work/out"; fail "no package"; }
deb=${debs[0]}

depends=$(dpkg-deb -f "$deb" Depends)
for lib in libqt6widgets6 libqt6network6 libudev1 libusb-1.0-0 libssl3 libjpeg62-turbo libpulse0; do
  echo "$depends" | grep -q "$lib" || fail "Depends lacks $lib: $depends"
done
apt-get install --simulate -qq "$deb" >"$work/apt.log" 2>&1 || { cat "$work/apt.log"; fail "dependencies do not resolve"; }
lintian --fail-on error --no-tag-display-limit "$deb" >"$work/lintian.log" 2>&1 ||
  { cat "$work/lintian.log"; fail "lintian reports errors"; }

dpkg-deb -c "$deb" >"$work/contents"
for f in ./usr/bin/zentak ./usr/bin/zentak-update ./usr/bin/ProjectAudioDriver \
         ./usr/share/zentak/main_config-set.ini ./usr/share/applications/zentak.desktop \
         ./usr/share/metainfo/io.zentak.GamingIntegration.metainfo.xml \
         ./usr/share/icons/hicolor/48x48/apps/zentak.png ./usr/lib/udev/rules.d/70-zentak.rules \
         ./usr/share/polkit-1/actions/io.zentak.GamingIntegration.update.policy; do
  grep -q " $f\$" "$work/contents" || fail "not in the package: $f"
done
grep -q "/zentak/zentak-network.so\$" "$work/contents" || fail "the network module is not in the package"
owners=$(awk '{print $2}' "$work/contents" | sort -u)
[ "$owners" = "root/root" ] || fail "package entries owned by $owners"

dpkg-deb -x "$deb" "$work/root"
grep -q "<annotate key=\"org.freedesktop.policykit.exec.path\">/usr/bin/zentak-update<" \
  "$work/root/usr/share/polkit-1/actions/io.zentak.GamingIntegration.update.policy" ||
  fail "the polkit action does not name the helper"
grep -qx "Exec=/usr/bin/zentak Hide" "$work/root/usr/share/dbus-1/services/io.zentak.GamingIntegration.service" ||
  fail "the bus activation file does not start the packaged program"
mkdir -p "$work/home" "$work/xdg-data" "$work/run"
chmod 700 "$work/run"
run() {
  env -i PATH=/usr/bin:/bin HOME="$work/home" XDG_DATA_HOME="$work/xdg-data" \
    XDG_CACHE_HOME="$work/home/.cache" XDG_CONFIG_HOME="$work/home/.config" \
    XDG_RUNTIME_DIR="$work/run" QT_QPA_PLATFORM=offscreen \
    PULSE_SERVER="$work/no-sound-server" "$@"
}
run "$work/root/usr/bin/zentak-update" check --simulate >"$work/check.log" 2>&1 ||
  { cat "$work/check.log"; fail "zentak-update check --simulate"; }
grep -q "^Installer: Zentak Game device integration " "$work/check.log" || fail "no installer offered"

run "$work/root/usr/bin/zentak" Hide Simulate >"$work/out.log" 2>&1 &
pid=$!
data=$work/xdg-data/zentak
for _ in $(seq 1 300); do
  [ -e "$data/config/Default1.VYK" ] && [ -e "$data/main_config.ini" ] && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
[ -e "$data/config/Default1.VYK" ] || { cat "$work/out.log"; fail "zentak Hide Simulate did not start"; }
run "$work/root/usr/bin/zentak" Destroy >/dev/null 2>&1 || true
grep -q "network module" "$work/out.log" && { cat "$work/out.log"; fail "the packaged program cannot load its network module"; }
for _ in $(seq 1 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "Destroy did not end the program"
wait "$pid" || true
pid=

[ "$(dpkg-query -W -f='${Status}' zentak 2>/dev/null || true)" = "$installed_before" ] ||
  fail "the package state of the machine changed"
echo "deb test passed: $(basename "$deb")"
