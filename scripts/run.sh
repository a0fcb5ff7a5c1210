#!/usr/bin/env bash
# Builds Stikora and starts a note, optionally showing a .not file: scripts/run.sh [file.not]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
"$here/setup.sh"
"$here/build.sh"
exec "$here/../build/app/stikora" "$@"
