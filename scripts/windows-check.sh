#!/usr/bin/env bash
# The Windows sources, checked on Linux with Debian's mingw-w64 in build-windows/:
#   1. builds for Windows what needs no Qt (tests/win/: the registry calls over advapi32, the
#      system's code page) with the tests of their contract;
#   2. runs those tests under Wine, in a Wine prefix of their own that is removed afterwards;
#   3. type-checks every other source with Windows code (Q_OS_WIN blocks, *_win.cpp,
#      *_none.cpp) against Qt's headers. Debian has no Qt for mingw-w64, so these are
#      compiled, not linked or run.
# A missing compiler or Wine skips its steps with the reason.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=$root/build-windows
cxx=x86_64-w64-mingw32-g++-posix

"$root/scripts/setup.sh" test
if ! command -v "$cxx" > /dev/null; then
  echo "windows-check: skipped: no $cxx (Debian package g++-mingw-w64-x86-64-posix)"
  exit 0
fi

cmake -S tests/win -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE="$root/tests/win/mingw-w64.cmake" > /dev/null
cmake --build "$build" --parallel "${JOBS:-8}"

wine=$(command -v wine64 || true)
[[ -n $wine ]] || { [[ -x /usr/lib/wine/wine64 ]] && wine=/usr/lib/wine/wine64; }
if [[ -z $wine ]]; then
  echo "windows-check: tests not run: no wine64 (Debian package wine64)"
else
  prefix=$(mktemp -d "${TMPDIR:-/tmp}/stikora-wine.XXXXXX")
  end_wine() {
    WINEPREFIX=$prefix "$(dirname "$wine")/wineserver" -k 2> /dev/null || true
    rm -rf "$prefix"
  }
  trap end_wine EXIT
  # Console programs only: no display, no debug chatter, the C locale (code page 1252).
  for t in test_registry_contract test_text_codepage; do
    env -u DISPLAY -u WAYLAND_DISPLAY WINEPREFIX="$prefix" WINEDEBUG=-all LC_ALL=C \
      timeout 300 "$wine" "$build/$t.exe" 2> >(grep -v -e 'rundll32.exe' -e 'has been updated' >&2)
  done
fi

# Every other source with Windows code: compiled as far as the compiler's front end goes.
qt=$(qmake6 -query QT_INSTALL_HEADERS 2> /dev/null || echo /usr/include/x86_64-linux-gnu/qt6)
mapfile -t sources < <(
  {
    grep -rl --include='*.cpp' 'Q_OS_WIN' platform files note menu properties shell about app runonce
    find platform files note menu properties shell about app runonce -name '*_win.cpp' -o -name '*_none.cpp'
  } | sort -u)
echo "windows-check: type-checking ${#sources[@]} sources against Qt's headers"
printf '%s\n' "${sources[@]}" | xargs -P "${JOBS:-8}" -I{} \
  "$cxx" -fsyntax-only -std=c++20 -Wall -Wextra -I"$root" -I"$build/generated" \
  -isystem "$qt" -isystem "$qt/QtCore" -isystem "$qt/QtGui" -isystem "$qt/QtWidgets" {}
echo "windows-check: passed"
