#!/usr/bin/env bash
# Gives the logged-in user access to the HID interfaces of the configured devices: writes the udev
# rules for the VID/PID pairs of the class configuration files (plus any VVVV:PPPP given here) to
# /etc/udev/rules.d/70-zentak.rules and has udev apply them.
#   install-udev-rules.sh [VVVV:PPPP ...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bin="$root/build/bin/zentak-hid"
if [ ! -x "$bin" ]; then
  "$root/scripts/setup.sh"
  "$root/scripts/build.sh" "$root/build"
fi

rules=$(mktemp)
trap 'rm -f "$rules"' EXIT
"$bin" udev-rules "$@" >"$rules"

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
target=/etc/udev/rules.d/70-zentak.rules
$sudo install -D -m 0644 "$rules" "$target"
if command -v udevadm >/dev/null && [ -e /run/udev/control ]; then
  $sudo udevadm control --reload-rules
  $sudo udevadm trigger --action=change --subsystem-match=hidraw --subsystem-match=usb
fi
echo "Installed $target. A device that is plugged in now may need to be plugged in again."
