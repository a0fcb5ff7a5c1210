#!/usr/bin/env bash
# The same note file opened three times, each note ended by SIGTERM (as at a session's end)
# once its window shows, then the logon companion: the entries left to reopen the file, and
# the note windows the companion brings up. Under openbox, with the end-to-end helpers.
#
#   bench/reopen_once.sh [BUILD_DIR]     TIMES=N (3) notes of the one file
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
export STIKORA_BIN=$build/app/stikora
export E2E_WM=openbox E2E_NAME=reopen_once E2E_ARTIFACTS=${E2E_ARTIFACTS:-$(mktemp -d)}
source "$root/tests/e2e/lib.sh"
e2e_start_x
note=$E2E_HOME/shopping.not
cp "$root/tests/data/notes/shopping.not" "$note"
windows() { xdotool search --onlyvisible --class stikora 2>/dev/null | wc -l; }
for ((i = 0; i < ${TIMES:-3}; ++i)); do
  e2e_start_note "$note"
  e2e_poll 30 e2e_prints xdotool search --onlyvisible --pid "$E2E_PID" >/dev/null
  e2e_end_by_term "$E2E_PID"
  wait "$E2E_PID" 2>/dev/null || true
done
entries=$(grep -c 'shopping.not' "$XDG_CONFIG_HOME/Quorvix/registry.txt" || true)
echo "entries naming the file after ${TIMES:-3} notes ended: $entries"
"$build/app/stikora-runonce" >/dev/null 2>&1 &
E2E_PIDS+=($!)
sleep 5
echo "note windows after the companion: $(windows)"
