#!/usr/bin/env bash
# Notes of 10, 50 and 100 MB (the 10 MB note of bench_rtf once, five and ten times over) and
# notes of one paragraph of words: 3.3 MB (600,000 words) and 5.5 MB (1,000,000): first
# paint, longest stall and laid out (mapwait -r), a key typed at the first answer and drawn
# (mapwait -k x), for the 3.3 MB paragraph also keys typed once it is quiet (mapwait -a x: the
# median of five from key to drawn, and the longest wait of the event loop meanwhile), and
# SIGTERM to exit at two moments of the load; the floor's setHtml + show of the 10 MB note
# beside it. Medians of the rounds, each round every program once (interleaved).
#
#   bench/big_notes.sh [BUILD_DIR]     ROUNDS=N (3), CORES=0,1 (taskset), BEFORE=an older stikora,
#                                      NOTES="10m para4m" (some of the notes only)
#
# Private Xvfb display and empty home as bench/lib.sh.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
rounds=${ROUNDS:-3}
pin=(taskset -c "${CORES:-0,1}")
s=$work/samples
"$build/bench/bench_rtf" --write-samples "$s" >/dev/null
python3 - "$s" <<'PY'
import sys
s = sys.argv[1]
rtf = open(f"{s}/note-10m.rtf", "rb").read()
i = rtf.index(b"\\deflang2057")
head, body = rtf[:i], rtf[i:-len(b"}\r\n")]
for n, name in ((1, "10m"), (5, "50m"), (10, "100m")):
    open(f"{s}/body-{name}.rtf", "wb").write(head + body * n + b"}\r\n")
words = b"Buy milk and eggs before the shop closes remember the dentist on Tuesday".split()
for count, name in ((600000, "para4m"), (1000000, "para6m")):
    text = b" ".join(words[k % len(words)] for k in range(count))
    open(f"{s}/body-{name}.rtf", "wb").write(b"{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 " + text + b"}")
PY
notes=(${NOTES:-10m 50m 100m para4m para6m})
for n in "${notes[@]}"; do
  { printf "$header"; cat "$s/body-$n.rtf"; printf '\r\n'; } >"$s/note-$n.not"
done
QT_QPA_PLATFORM=offscreen "$build/bench/bench_notefile" --samples "$s" --write-html "$s/note-10m.not" "$s/note-10m.html" >/dev/null 2>&1
progs=(stikora)
[[ -n ${BEFORE:-} ]] && progs=(before stikora)
bin() { [[ $1 == before ]] && echo "$BEFORE" || echo "$stikora"; }
# The first start in an empty home associates the file type and says so in a box.
"$mapwait" -n 1 -- "$stikora" >/dev/null
reset_home() { rm -rf "$HOME/.local/state/Stikora/recovery" "$XDG_CONFIG_HOME/autostart"; }
# ended PROGRAM NOTE SECONDS: ms from a SIGTERM SECONDS after the start to the exit.
ended() {
  reset_home
  "${pin[@]}" "$(bin "$1")" "$2" >/dev/null 2>&1 &
  local pid=$! t
  sleep "$3"
  t=$(date +%s%N)
  kill -TERM "$pid"
  wait "$pid" 2>/dev/null || true
  echo $((($(date +%s%N) - t) / 1000000))
}
declare -A moments=([10m]="0.5 1.2" [50m]="3 7" [100m]="5 20" [para4m]="1 3.8" [para6m]="1 5")
for ((r = 0; r < rounds; ++r)); do
  "${pin[@]}" "$mapwait" -r -n 1 -- "$floor" "$s/note-10m.html" | sed -n 's/^median //p' >>"$work/floor-10m-r"
  for n in "${notes[@]}"; do
    for p in "${progs[@]}"; do
      reset_home
      "${pin[@]}" "$mapwait" -r -n 1 -- "$(bin "$p")" "$s/note-$n.not" | sed -n 's/^median //p' >>"$work/$p-$n-r"
      reset_home
      "${pin[@]}" "$mapwait" -k x -n 1 -- "$(bin "$p")" "$s/note-$n.not" | sed -n 's/^median //p' >>"$work/$p-$n-k"
      if [[ $n == para4m ]]; then
        reset_home
        read -ra v <<<"$("${pin[@]}" "$mapwait" -a x -n 1 -- "$(bin "$p")" "$s/note-$n.not" | sed -n 's/^keys //p')"
        echo "$(printf '%s\n' "${v[@]:0:5}" | sort -n | sed -n 3p) ${v[5]}" >>"$work/$p-$n-a"
      fi
      for m in ${moments[$n]}; do ended "$p" "$s/note-$n.not" "$m" >>"$work/$p-$n-t$m"; done
    done
  done
done
mid() { sort -n | awk '{ v[NR] = $1 } END { printf "%.0f", NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
col() { cut -d' ' -f"$2" "$1" | mid; }
echo "== big notes (ms, median of $rounds, taskset -c ${CORES:-0,1}): first paint | longest stall | laid out | key drawn | SIGTERM to exit at the moments"
printf '| floor, 10 MB note as HTML | %s | %s | %s | | |\n' "$(col "$work/floor-10m-r" 2)" "$(col "$work/floor-10m-r" 4)" "$(col "$work/floor-10m-r" 5)"
for n in "${notes[@]}"; do
  for p in "${progs[@]}"; do
    t=""
    for m in ${moments[$n]}; do t+="${m} s: $(mid <"$work/$p-$n-t$m"); "; done
    printf '| %s, %s (%s MB) | %s | %s | %s | %s | %s |\n' "$p" "$n" "$(mb "$(($(stat -c %s "$s/note-$n.not") / 1024))" 1)" \
      "$(col "$work/$p-$n-r" 2)" "$(col "$work/$p-$n-r" 4)" "$(col "$work/$p-$n-r" 5)" "$(col "$work/$p-$n-k" 5)" "${t%; }"
  done
done
[[ " ${notes[*]} " == *" para4m "* ]] || exit 0
echo "== keys typed into the long paragraph once it is quiet (ms, median of $rounds rounds of five keys): key to drawn | longest wait"
for p in "${progs[@]}"; do
  printf '| %s | %s | %s |\n' "$p" "$(col "$work/$p-para4m-a" 1)" "$(col "$work/$p-para4m-a" 2)"
done
