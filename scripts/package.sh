#!/usr/bin/env bash
# Builds and makes the signed self-extracting installer and the Debian package:
#   package.sh [--key PRIVATE_KEY.pem] [build folder] [output folder]
# The key is an Ed25519 private key in PEM form, kept outside the repository (for example made
# with `openssl genpkey -algorithm ed25519 -out key.pem`); without --key, ZENTAK_SIGNING_KEY names
# it. Its public half, as 64 hexadecimal digits, is what the program's "UpdatePublicKey" setting
# (or the built-in key) must hold:
#   openssl pkey -in key.pem -pubout -outform DER | tail -c 32 | od -An -tx1 | tr -d ' \n'
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
if [ "${1:-}" = "--key" ]; then
  export ZENTAK_SIGNING_KEY=$(realpath "$2")
  shift 2
fi
dir=${1:-$root/build}
out=${2:-$dir/package}
"$root/scripts/setup.sh"
"$root/scripts/build.sh" "$dir"
mkdir -p "$out"
cpack --config "$dir/CPackConfig.cmake" -B "$out"
# CPack also leaves the installer under its generator's ".sh" name; the ".run" is the one.
rm -f "$out"/*" Setup.sh"
ls -l "$out"/*.run* "$out"/*.deb
