#!/usr/bin/env bash
# Installs every Debian package the project needs. Non-interactive; does nothing when all are
# present already.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config ccache git
  qt6-base-dev libudev-dev libusb-1.0-0-dev libjpeg62-turbo-dev libpng-dev libssl-dev zlib1g-dev
  libglib2.0-dev gsettings-desktop-schemas libx11-dev libxcb1-dev libxcb-res0-dev libxcb-xtest0-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  libpulse-dev pulseaudio pulseaudio-utils swh-plugins
  dbus-daemon
  pipewire pipewire-pulse wireplumber
  xvfb xauth x11-utils desktop-file-utils appstream
  openssl dpkg-dev lintian
  fonts-noto-core fonts-noto-cjk
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
