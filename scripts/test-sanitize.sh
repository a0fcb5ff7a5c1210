#!/usr/bin/env bash
# Builds the whole test suite with AddressSanitizer and UndefinedBehaviorSanitizer in
# build-sanitize/ and runs it. Any sanitizer report fails the test that caused it.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh test
cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSTIKORA_SANITIZE=ON \
  -DSTIKORA_BENCH=OFF > /dev/null
cmake --build build-sanitize --parallel "${JOBS:-8}"
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:detect_stack_use_after_return=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS="suppressions=$PWD/fuzz/lsan.supp:print_suppressions=0"
cd build-sanitize
# Every unit test, and the end-to-end scripts under one window manager (openbox): the normal
# stage (scripts/test.sh) has run them under all three, and the native Wayland one, already.
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "${JOBS:-8}" \
  -LE '^e2e-(xfwm4|metacity|wayland)$' "$@"
