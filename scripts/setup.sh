#!/usr/bin/env bash
# Installs the Debian packages Stikora needs; only those that are missing, with sudo when not
# root.
#   scripts/setup.sh            building and running a note (scripts/run.sh)
#   scripts/setup.sh test       and every test: unit, end-to-end, sanitizer, fuzz, Windows
#                               check and the package's (scripts/test.sh, .ci/run)
#   scripts/setup.sh package    and building the Debian package (scripts/package.sh)
set -euo pipefail

# Building and running.
packages=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-base-private-dev qt6-multimedia-dev libx11-dev libxcb1-dev libxkbcommon-dev
  libfontconfig-dev
  qt6-qpa-plugins qt6-gtk-platformtheme libqt6multimedia6 libqt6svg6 fonts-dejavu-core
  xdg-utils desktop-file-utils shared-mime-info
)
# Building the Debian package and checking it.
package_tools=(dpkg-dev debhelper lintian)
# Testing, the package's tests among them.
test_tools=(
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-urw-base35
  xvfb xdotool openbox x11-utils xclip imagemagick libxdamage-dev
  xfwm4 metacity dbus-daemon wmctrl
  clang-14 libclang-rt-14-dev
  unrtf xpad strace libreoffice-writer-nogui
  x11-session-utils x11-xserver-utils libsm-dev
  mutter xwayland qt6-wayland
  dbus-bin at-spi2-core python3-pyatspi
  g++-mingw-w64-x86-64-posix wine64
  "${package_tools[@]}" appstream man-db libglib2.0-bin file clang-format
)

for group in "$@"; do
  case $group in
    test) packages+=("${test_tools[@]}") ;;
    package) packages+=("${package_tools[@]}") ;;
    *) echo "setup.sh: unknown group '$group' (test, package)" >&2; exit 2 ;;
  esac
done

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
