#!/usr/bin/env bash
# The close box (the window manager's close request, as openbox sends it for its title bar's
# button) while the note is busy: a 100 MB note closed as soon as its window shows, a note of
# one 3.3 MB paragraph the same, and Ctrl+V of 16 MiB of text and of 4 MiB of formatted text
# as RTF (from xclip) closed 0.2 s and 1 s after the key. The time from the request to the
# note's exit, each case once a round, the rounds interleaved; medians.
#
#   bench/close_while_busy.sh [BUILD_DIR]    ROUNDS=N (3), CORES=2-14 (taskset), BEFORE=an older stikora,
#                                            STIKORA=this one (the build's by default)
set -euo pipefail
source "$(dirname "$0")/lib.sh"
rounds=${ROUNDS:-3}
pin=(taskset -c "${CORES:-2-14}")
s=$work/samples
"$build/bench/bench_rtf" --write-samples "$s" >/dev/null
python3 - "$s" <<'PY'
import sys
s = sys.argv[1]
rtf = open(f"{s}/note-10m.rtf", "rb").read()
i = rtf.index(b"\\deflang2057")
head, body = rtf[:i], rtf[i:-len(b"}\r\n")]
open(f"{s}/body-100m.rtf", "wb").write(head + body * 10 + b"}\r\n")
words = b"Buy milk and eggs before the shop closes remember the dentist on Tuesday".split()
text = b" ".join(words[k % len(words)] for k in range(600000))
open(f"{s}/body-para4m.rtf", "wb").write(b"{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 " + text + b"}")
line = "line {:07d} of a long paste from another program\n"
open(f"{s}/paste.txt", "w").write("".join(line.format(k) for k in range(16 * 1024 * 1024 // len(line.format(0)))))
# The writer's shape of formatted lines: each paragraph's runs, a bold and a coloured word.
rows = []
for k in range(4 * 1024 * 1024 // 50):
    rows.append("\\plain\\f2\\fs20 line %07d of a \\plain\\f2\\fs20\\b long\\plain\\f2\\fs20  paste in "
                "\\plain\\f2\\fs20\\cf1 colour\\plain\\f2\\fs20 \r\n\\par " % k)
open(f"{s}/paste.rtf", "w").write("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f2\\fswiss Arial;}}\r\n"
                                   "{\\colortbl\\red0\\green0\\blue0;\\red200\\green0\\blue0;}\r\n\\pard" + "".join(rows) + "}")
PY
for n in 100m para4m; do
  { printf "$header"; cat "$s/body-$n.rtf"; printf '\r\n'; } >"$s/note-$n.not"
done
openbox --startup "touch $work/wm-ready" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 200); do [[ -e $work/wm-ready ]] && break; sleep 0.05; done
[[ -n ${STIKORA:-} ]] && stikora=$STIKORA
progs=(stikora)
[[ -n ${BEFORE:-} ]] && progs=(before stikora)
bin() { [[ $1 == before ]] && echo "$BEFORE" || echo "$stikora"; }
# The first start in an empty home associates the file type and says so in a box.
"$mapwait" -n 1 -- "$stikora" >/dev/null
reset_home() { rm -rf "$HOME/.local/state/Stikora/recovery" "$XDG_CONFIG_HOME/autostart"; }
window_of() { xdotool search --all --onlyvisible --pid "$1" --name '^Big note$|^Stikora$' 2>/dev/null | head -1; }
# closed PROGRAM CASE: ms from the close request to the exit.
closed() {
  local file="" paste="" type="" delay=${2##*@}
  case $2 in
    100m | para4m) file=$s/note-$2.not ;;
    paste-text@*) paste=$s/paste.txt type=UTF8_STRING ;;
    paste-rtf@*) paste=$s/paste.rtf type=text/rtf ;;
  esac
  reset_home
  "${pin[@]}" "$(bin "$1")" ${file:+"$file"} >/dev/null 2>&1 &
  local pid=$! w="" t clip=""
  for _ in $(seq 1200); do w=$(window_of "$pid") && [[ -n $w ]] && break; sleep 0.025; done
  if [[ -n $paste ]]; then
    xclip -quiet -selection clipboard -t "$type" <"$paste" >/dev/null 2>&1 &
    clip=$!
    for _ in $(seq 200); do xclip -o -selection clipboard -t TARGETS >/dev/null 2>&1 && break; sleep 0.05; done
    xdotool windowactivate --sync "$w" >/dev/null 2>&1 || true
    xdotool key --clearmodifiers ctrl+v
    sleep "$delay"
  fi
  t=$(date +%s%N)
  wmctrl -i -c "$w" || true
  # A note that has not ended within 20 s (a box of its own open, say) is ended, and counted
  # as 20000.
  while kill -0 "$pid" 2>/dev/null && (($(date +%s%N) - t < 20000000000)); do sleep 0.01; done
  kill -9 "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  echo $(((t2 = $(date +%s%N) - t) > 20000000000 ? 20000 : t2 / 1000000))
  [[ -n $clip ]] && kill "$clip" 2>/dev/null || true
}
cases=(100m para4m paste-text@0.2 paste-text@1 paste-rtf@0.2 paste-rtf@1)
for ((r = 0; r < rounds; ++r)); do
  for c in "${cases[@]}"; do
    for p in "${progs[@]}"; do closed "$p" "$c" >>"$work/$p-$c"; done
  done
done
mid() { sort -n | awk '{ v[NR] = $1 } END { printf "%.0f", NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
echo "== close box while busy (ms from the request to the exit, median of $rounds, taskset -c ${CORES:-2-14}; then every round)"
for c in "${cases[@]}"; do
  for p in "${progs[@]}"; do printf '| %s, %s | %s | %s |\n' "$p" "$c" "$(mid <"$work/$p-$c")" "$(paste -sd' ' "$work/$p-$c")"; done
done
