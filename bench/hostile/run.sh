#!/usr/bin/env bash
# Hostile environments, before and after: runs each row of the hostile-environment table
# against the programs of one build and prints what happened (see README.md beside this).
#   bench/hostile/run.sh [BUILD_DIR]      (as root: private mount namespaces; needs strace)
set -uo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$(cd "${1:-$here/../../build}" && pwd)"
app=$build/app
artifacts=$build/bench-hostile
mkdir -p "$artifacts"
echo "== $app"
"$here/store.sh" "$app" 2>&1 | grep -E '^(R|   )'
unshare --mount --propagation private "$here/full-disk.sh" "$app" 2>&1 | grep -Ev 'propagateSizeHints'
STIKORA_BIN=$app/stikora E2E_ARTIFACTS=$artifacts "$here/gui.sh" hostile 2>&1 | grep -E '^R'
STIKORA_BIN=$app/stikora E2E_ARTIFACTS=$artifacts \
  unshare --mount --propagation private "$here/save.sh" hostile 2>&1 | grep -E '^(R|   )'
