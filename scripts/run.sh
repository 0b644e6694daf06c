#!/usr/bin/env bash
# Installs what is needed, builds, and starts the program. With no supported device plugged in it
# starts with the emulated devices ("Simulate"); with no display it runs under Xvfb.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
"$root/scripts/build.sh" "$root/build"
bin="$root/build/bin"

words=("$@")
if [ ${#words[@]} -eq 0 ]; then
  if [ -x "$bin/zentak-hid" ] && "$bin/zentak-hid" configured >/dev/null 2>&1; then
    words=()
  else
    words=(Simulate)
  fi
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x800x24" "$bin/zentak" "${words[@]}"
fi
exec "$bin/zentak" "${words[@]}"
