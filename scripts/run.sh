#!/usr/bin/env bash
# Builds Stikora and starts a note, optionally showing a .not file: scripts/run.sh [file.not]
# A first build here leaves the tests and benchmarks out (scripts/test.sh adds them); a build
# tree that has them keeps them.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/setup.sh"
if [[ -f $here/../build/CMakeCache.txt ]]; then
  cmake -S "$here/.." -B "$here/../build" > /dev/null
else
  cmake -S "$here/.." -B "$here/../build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DBUILD_TESTING=OFF -DSTIKORA_BENCH=OFF > /dev/null
fi
cmake --build "$here/../build" --target stikora stikora-runonce stikora_sound
exec "$here/../build/app/stikora" "$@"
