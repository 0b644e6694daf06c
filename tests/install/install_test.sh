#!/usr/bin/env bash
# Installs the build into a temporary prefix (and, with DESTDIR, under /usr), validates the
# desktop files, then starts the installed program with "Hide Simulate" and a fresh data folder:
# its data files must appear in $XDG_DATA_HOME/zentak and nowhere else.
#   install_test.sh BUILD_DIR
set -euo pipefail
build=$1
tmp=$(mktemp -d /tmp/zinstXXXXXX)
trap 'pkill -KILL -f "$tmp/prefix/bin/" 2>/dev/null || true; rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$tmp/prefix" >/dev/null
p=$tmp/prefix
for f in bin/zentak bin/ProjectAudioDriver bin/zentak-hid share/zentak/main_config-set.ini \
         share/zentak/lang/en.json share/zentak/skins/skin_main.ini \
         share/applications/zentak.desktop share/metainfo/io.zentak.GamingIntegration.metainfo.xml \
         share/icons/hicolor/48x48/apps/zentak.png bin/zentakctl \
         share/dbus-1/services/io.zentak.GamingIntegration.service \
         share/dbus-1/interfaces/io.zentak.GamingIntegration1.Manager.xml \
         share/dbus-1/interfaces/io.zentak.GamingIntegration1.Device.xml \
         share/dbus-1/interfaces/io.zentak.GamingIntegration1.Mouse.xml \
         share/dbus-1/interfaces/io.zentak.GamingIntegration1.Headset.xml \
         share/bash-completion/completions/zentakctl; do
  [ -e "$p/$f" ] || fail "$f not installed"
done
[ -n "$(find "$p" -path "*/zentak/zentak-network.so")" ] || fail "the network module is not installed"
[ ! -e "$p/lib/udev" ] || fail "udev rule installed outside the system's prefix"
desktop-file-validate "$p/share/applications/zentak.desktop" || fail "desktop entry invalid"
# D-Bus activation starts the installed program, hidden.
grep -qx "Exec=$p/bin/zentak Hide" "$p/share/dbus-1/services/io.zentak.GamingIntegration.service" \
  || fail "activation file does not start the installed program"
bash -n "$p/share/bash-completion/completions/zentakctl" || fail "bash completion broken"
appstreamcli validate --no-net --pedantic "$p/share/metainfo/io.zentak.GamingIntegration.metainfo.xml" \
  || appstreamcli validate --no-net "$p/share/metainfo/io.zentak.GamingIntegration.metainfo.xml" \
  || fail "metainfo invalid"

DESTDIR="$tmp/dest" cmake --install "$build" --prefix /usr >/dev/null
[ -s "$tmp/dest/usr/lib/udev/rules.d/70-zentak.rules" ] || fail "udev rule missing under /usr"
grep -q 'TAG+="uaccess"' "$tmp/dest/usr/lib/udev/rules.d/70-zentak.rules" || fail "udev rule empty"

# The installed program, with nothing of the build tree in its environment.
mkdir -p "$tmp/home" "$tmp/xdg-data" "$tmp/run" "$tmp/xdg-config"
chmod 700 "$tmp/run"
find "$p" -type f | sort >"$tmp/before"
run() {
  env -i PATH=/usr/bin:/bin HOME="$tmp/home" XDG_DATA_HOME="$tmp/xdg-data" \
    XDG_CONFIG_HOME="$tmp/xdg-config" XDG_RUNTIME_DIR="$tmp/run" QT_QPA_PLATFORM=offscreen \
    PULSE_SERVER="$tmp/no-sound-server" "$p/bin/zentak" "$@"
}
run Hide Simulate >"$tmp/out" 2>&1 &
data=$tmp/xdg-data/zentak
for _ in $(seq 1 200); do
  [ -e "$data/config/Default1.VYK" ] && [ -e "$data/main_config.ini" ] && break
  sleep 0.1
done
[ -e "$data/main_config.ini" ] || { cat "$tmp/out"; fail "no main_config.ini in XDG_DATA_HOME"; }
[ -e "$data/config/Default1.VYK" ] || { cat "$tmp/out"; fail "no mouse profiles in XDG_DATA_HOME"; }
run Destroy >/dev/null 2>&1 || true
wait || true
grep -q "network module" "$tmp/out" && { cat "$tmp/out"; fail "the installed program cannot load its network module"; }

find "$p" -type f | sort >"$tmp/after"
diff "$tmp/before" "$tmp/after" >/dev/null || fail "the program wrote into its installation: $(diff "$tmp/before" "$tmp/after")"
stray=$(find "$tmp/home" "$tmp/xdg-config" -type f | head -5)
[ -z "$stray" ] || fail "files outside XDG_DATA_HOME: $stray"
echo "install test passed"
