#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing Stikora need; only those
# that are missing, with sudo when not root.
set -euo pipefail

packages=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-base-private-dev qt6-gtk-platformtheme qt6-multimedia-dev qt6-qpa-plugins libqt6multimedia6 libqt6svg6
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core fonts-urw-base35 libfontconfig-dev
  xvfb xdotool openbox x11-utils xclip imagemagick libx11-dev libxdamage-dev libxcb1-dev
  xfwm4 metacity dbus-daemon wmctrl qt6-gtk-platformtheme
  clang-14 libclang-rt-14-dev
  unrtf xpad strace
  x11-session-utils x11-xserver-utils libsm-dev
  mutter xwayland qt6-wayland
  desktop-file-utils shared-mime-info xdg-utils
  dbus-daemon dbus-bin at-spi2-core python3-pyatspi
  g++-mingw-w64-x86-64-posix wine64
)

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
