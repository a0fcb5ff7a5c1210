#!/usr/bin/env bash
# Builds Stikora and runs every test (unit tests offscreen, end-to-end tests on a private
# Xvfb display).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/setup.sh" test
"$here/build.sh" -DBUILD_TESTING=ON -DSTIKORA_BENCH=ON
cd "$here/../build"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)" "$@"
