#!/usr/bin/env bash
# Ctrl+V of 50 MB of text offered by another program (xclip) into a note under openbox: the
# time from the key to the note's refusal (its message box shown), and whether the note still
# takes keys after the box is closed. Each round a note of its own.
#
#   bench/paste_huge.sh [BUILD_DIR]     ROUNDS=N (3), CORES=0,1 (taskset), MB=50
#
# Uses the end-to-end helpers (tests/e2e/lib.sh) for the display, the manager and the windows.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
export STIKORA_BIN=${STIKORA_BIN:-$(cd "${1:-$root/build}" && pwd)/app/stikora}
export E2E_WM=openbox E2E_NAME=paste_huge E2E_ARTIFACTS=${E2E_ARTIFACTS:-$(mktemp -d)}
source "$root/tests/e2e/lib.sh"
set +e
rounds=${ROUNDS:-3}
e2e_start_x
big=$E2E_HOME/big.txt
awk -v mb="${MB:-50}" 'BEGIN { line = "The quick brown fox jumps over the lazy dog 0123456789.\n"
  for (n = 0; n < mb * 1000000; n += length(line)) printf "%s", line }' >"$big"
xclip -quiet -selection clipboard <"$big" >/dev/null 2>&1 &
E2E_PIDS+=($!)
e2e_until 10 "the text offered" xclip -o -selection clipboard -t TARGETS
echo "load before: $(uptime | sed 's/.*load average: //')"
for ((r = 0; r < rounds; ++r)); do
  rm -rf "$XDG_STATE_HOME/Stikora/recovery" "$XDG_CONFIG_HOME/autostart"
  taskset -c "${CORES:-0,1}" "$STIKORA_BIN" >"$E2E_ARTIFACTS/note-$r.log" 2>&1 &
  pid=$!
  E2E_PIDS+=("$pid")
  w=$(e2e_window "$pid" "Stikora")
  e2e_focus "$w"
  start=$(date +%s%N)
  xdotool key --clearmodifiers ctrl+v
  box=""
  while [[ -z $box ]] && (($(date +%s%N) - start < 120000000000)); do
    box=$(xdotool search --all --onlyvisible --pid "$pid" 2>/dev/null | grep -vx "$w" | head -1)
    [[ -z $box ]] && sleep 0.01
  done
  ms=$((($(date +%s%N) - start) / 1000000))
  title=$(xdotool getwindowname "$box" 2>/dev/null)
  e2e_focus "$box"
  xdotool key --clearmodifiers Return
  e2e_gone "$box"
  e2e_focus "$w"
  xdotool type --delay 30 "typed after"
  typed() { grep -qs "typed after" "$XDG_STATE_HOME"/Stikora/recovery/*.rec; }
  e2e_poll 10 typed && keys="in its recovery copy" || keys="not in its recovery copy within 10 s"
  echo "round $r: '$title' shown $ms ms after the key; keys typed after it: $keys"
  kill -TERM "$pid"
  wait "$pid" 2>/dev/null
done
echo "load after: $(uptime | sed 's/.*load average: //')"
