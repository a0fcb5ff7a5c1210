#!/usr/bin/env bash
# Configures and builds Stikora in build/ (Release with debug info); arguments are options for
# the configuration (scripts/build.sh -DBUILD_TESTING=OFF), kept by later builds.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" > /dev/null
cmake --build build
