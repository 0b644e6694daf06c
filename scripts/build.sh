#!/usr/bin/env bash
# Configures and builds into a build folder: build.sh [folder] [cmake options...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
dir=${1:-$root/build}
shift || true
# ZENTAK_WERROR=ON in the environment (CI sets it) makes every warning an error.
werror=()
[ -n "${ZENTAK_WERROR:-}" ] && werror=(-DZENTAK_WERROR="$ZENTAK_WERROR")
cmake -S "$root" -B "$dir" -G Ninja "${werror[@]}" "$@" >/dev/null
cmake --build "$dir"
