#!/usr/bin/env bash
# Builds Stikora and runs every test (unit tests offscreen, end-to-end tests on a private
# Xvfb display).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/setup.sh"
"$here/build.sh"
cd "$here/../build"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j "$(nproc)" "$@"
