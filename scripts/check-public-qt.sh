#!/usr/bin/env bash
# Builds the note with the public-API fallbacks in place of the files written for Qt's private
# API (cmake/QtPrivateApi.cmake), as a Qt other than the one they were written for does, in
# build-public/: the program must build and link on any Qt 6.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh
cmake -S . -B build-public -G Ninja -DCMAKE_BUILD_TYPE=Release -DSTIKORA_QT_PRIVATE_API=OFF \
  -DSTIKORA_BENCH=OFF -DBUILD_TESTING=OFF > /dev/null
cmake --build build-public --target stikora stikora-runonce --parallel "${JOBS:-8}"
echo "check-public-qt: passed"
