#!/usr/bin/env bash
# Runs every benchmark side by side and prints the figures of bench/README.md's table:
# start-up to the first mapped window, memory of one and of ten notes, idle cost, RTF and
# note file throughput, for stikora against the Qt floor (bench_floor) and xpad.
#
#   bench/run.sh [BUILD_DIR]        default build/ (RelWithDebInfo)
#   RUNS=15 IDLE_SECONDS=60 bench/run.sh    LOAD_RUNS=N sets the runs of every load shape
#
# Runs on a private Xvfb display without a window manager, so every program's own window
# is a child of the root and mapwait sees it map. Each program runs with an empty home.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
idle=${IDLE_SECONDS:-60}

# Samples: the RTF notes of the codec benchmark as note files, the worked example, and
# their HTML for the floor (the editor's own document written out by Qt).
s=$work/samples
"$build/bench/bench_rtf" --write-samples "$s" >/dev/null
for size in 1m 10m; do
  { printf "$header"; cat "$s/note-$size.rtf"; printf '\r\n'; } >"$s/note-$size.not"
done
cp "$root/tests/data/notes/shopping.not" "$s/shopping.not"
for note in shopping note-1m; do
  QT_QPA_PLATFORM=offscreen "$build/bench/bench_notefile" --samples "$s" --write-html "$s/$note.not" "$s/$note.html"
done
unrtf --text "$s/note-1m.rtf" 2>/dev/null | grep -av '^###' >"$s/note-1m.txt" || true

# xpad keeps its pads under ~/.config/xpad: a first start makes one (and shows its help),
# later starts show the saved pads. Templates of one pad, of one 1 MB pad and of ten pads;
# each run starts from a copy, so every run is the same later start.
xpad_home() { # xpad_home NAME PADS: a template config with PADS visible pads
  local t=$work/xpad-$1 p
  mkdir -p "$t"
  (XDG_CONFIG_HOME=$t xpad >/dev/null 2>&1 & echo $! >"$t/pid")
  p=$(cat "$t/pid")
  for _ in $(seq 100); do [[ -S $t/xpad/server ]] && break; sleep 0.05; done
  sleep 0.5
  for _ in $(seq 2 "$2"); do XDG_CONFIG_HOME=$t xpad --new >/dev/null 2>&1 || true; done
  sleep 1
  kill "$p"
  while kill -0 "$p" 2>/dev/null; do sleep 0.05; done # it saves its pads on the way out
  sed -i 's/^hidden 1/hidden 0/' "$t"/xpad/info-*
  rm -f "$t/pid" "$t/xpad/server"
}
xpad_home one 1
xpad_home ten 10
xpad_home big 1
cp "$s/note-1m.txt" "$(ls "$work"/xpad-big/xpad/content-* | head -1)"
xpad_prep() { echo "rm -rf $work/xpadrun; cp -r $work/xpad-$1 $work/xpadrun"; }
xpad_run() { XDG_CONFIG_HOME=$work/xpadrun xpad "$@" 2>/dev/null; }
export -f xpad_run
export work

median() { "$mapwait" -n "$runs" "$@" | sed -n 's/^median //p'; }
# interleaved NAME=COMMAND...: one start of each command per round, $runs rounds, so the
# programs compared share the machine's moments; each round begins with the next command,
# so that none always follows the same one (a start right after its own program's runs
# warmer); sets t[NAME] to the "map paint" medians.
interleaved() {
  local i k spec specs=("$@")
  for spec in "$@"; do : >"$work/il-${spec%%=*}"; done
  for ((i = 0; i < runs; ++i)); do
    for ((k = 0; k < ${#specs[@]}; ++k)); do
      spec=${specs[$(((i + k) % ${#specs[@]}))]}
      bash -c "exec \"$mapwait\" -n 1 -- ${spec#*=}" | sed -n 's/^median //p' >>"$work/il-${spec%%=*}"
    done
  done
  mid() { sort -n | awk '{ v[NR] = $1 } END { printf "%.1f", NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
  for spec in "$@"; do
    local f=$work/il-${spec%%=*}
    t[${spec%%=*}]="$(cut -d' ' -f1 "$f" | mid) $(cut -d' ' -f2 "$f" | mid)"
  done
}

echo "== start-up, median of $runs (ms): first mapped window / first paint (floor and stikora without a file interleaved)"
declare -A t
# The bare and the GNOME session starts of both programs, interleaved: the GNOME session
# is XDG_CURRENT_DESKTOP=GNOME, for which Qt picks the desktop's GTK platform theme
# (qt6-gtk-platformtheme).
interleaved floor="$floor" stikora="$stikora" floor_gnome="env XDG_CURRENT_DESKTOP=GNOME $floor" \
  stikora_gnome="env XDG_CURRENT_DESKTOP=GNOME $stikora"
t[xpad]=$(median -p "$(xpad_prep one)" -- bash -c 'exec env XDG_CONFIG_HOME=$work/xpadrun xpad' 2>/dev/null)
t[floor_ex]=$(median -- "$floor" "$s/shopping.html")
t[stikora_ex]=$(median -- "$stikora" "$s/shopping.not")
t[floor_1m]=$(median -- "$floor" "$s/note-1m.html")
t[stikora_1m]=$(median -- "$stikora" "$s/note-1m.not")
t[xpad_1m]=$(median -p "$(xpad_prep big)" -- bash -c 'exec env XDG_CONFIG_HOME=$work/xpadrun xpad' 2>/dev/null)
row() { # row LABEL FLOOR STIKORA [XPAD]: "map paint" pairs; ratios of the paint times
  local f=($2) k=($3) x=(${4:-})
  printf '| %s | %s / %s | %s / %s | %s |' "$1" "${f[0]}" "${f[1]}" "${k[0]}" "${k[1]}" "$(ratio "${k[1]}" "${f[1]}")"
  if [[ -n ${4:-} ]]; then printf ' %s / %s | %s |\n' "${x[0]}" "${x[1]}" "$(ratio "${x[1]}" "${f[1]}")"; else printf ' | |\n'; fi
}
row "no file" "${t[floor]}" "${t[stikora]}" "${t[xpad]}"
row "worked example" "${t[floor_ex]}" "${t[stikora_ex]}"
row "1 MB note" "${t[floor_1m]}" "${t[stikora_1m]}" "${t[xpad_1m]}"

gnome_row() { # gnome_row LABEL "map paint"
  local k=($2) f=(${t[floor]})
  printf '| %s, GNOME session | %s / %s | %s |\n' "$1" "${k[0]}" "${k[1]}" "$(ratio "${k[1]}" "${f[1]}")"
}
echo "== GNOME session, median of $runs (ms): first mapped window / first paint, ratio to the bare floor (interleaved with the bare starts)"
gnome_row floor "${t[floor_gnome]}"
gnome_row stikora "${t[stikora_gnome]}"

# Resident and proportional set of processes, in MB: "rss pss" summed over PIDS.
memory() {
  local rss=0 pss=0 p r q
  for p in "$@"; do
    r=$(awk '/^Rss:/{print $2}' "/proc/$p/smaps_rollup")
    q=$(awk '/^Pss:/{print $2}' "/proc/$p/smaps_rollup")
    rss=$((rss + r)); pss=$((pss + q))
  done
  echo "$rss $pss"
}
# start NAME COUNT PREPARE PROGRAM...: starts COUNT processes, each waited for until mapped.
started=()
start() {
  local count=$1 prep=$2 i
  shift 2
  started=()
  for i in $(seq "$count"); do
    if [[ -n $prep ]]; then "$mapwait" -p "$prep" -m "$work/pid" -- "$@" >/dev/null
    else "$mapwait" -m "$work/pid" -- "$@" >/dev/null; fi
    started+=("$(cat "$work/pid")")
    pids+=("$(cat "$work/pid")")
  done
}
stop_started() {
  for p in "${started[@]}"; do kill "$p" 2>/dev/null || true; done
  for p in "${started[@]}"; do while kill -0 "$p" 2>/dev/null; do sleep 0.05; done; done
}

echo "== memory of one note in a GNOME session (MB): resident, proportional"
for prog in floor stikora; do
  if [[ $prog == floor ]]; then cmd=("$floor"); else cmd=("$stikora"); fi
  XDG_CURRENT_DESKTOP=GNOME start 1 "" "${cmd[@]}"; sleep 2
  read -r r1 p1 < <(memory "${started[@]}"); stop_started
  printf '| %s, GNOME session | %s | %s |\n' "$prog" "$(mb "$r1" 1)" "$(mb "$p1" 1)"
done

echo "== memory (MB): one note, then ten notes (per note)"
for prog in floor stikora xpad; do
  case $prog in
    floor) cmd=("$floor"); prep1=""; prep10="" ; n10=10 ;;
    stikora) cmd=("$stikora"); prep1=""; prep10=""; n10=10 ;;
    xpad) cmd=(bash -c 'exec env XDG_CONFIG_HOME=$work/xpadrun xpad'); prep1=$(xpad_prep one); prep10=$(xpad_prep ten); n10=1 ;;
  esac
  start 1 "$prep1" "${cmd[@]}"; sleep 2
  read -r r1 p1 < <(memory "${started[@]}"); stop_started
  start "$n10" "$prep10" "${cmd[@]}"; sleep 3
  read -r r10 p10 < <(memory "${started[@]}"); stop_started
  printf '| %s | %s | %s | %s | %s |\n' "$prog" "$(mb "$r1" 1)" "$(mb "$p1" 1)" "$(mb "$r10" 10)" "$(mb "$p10" 10)"
done

# Idle cost of process PID: "CPU_TICKS MAIN_WAKEUPS" — CPU time of the whole process in
# clock ticks (threads that ended included) and the voluntary context switches of its main
# thread, the one that runs the event loop and the timers: each is one wake-up from sleep.
cost() {
  local p=$1
  echo "$(awk '{ print $14 + $15 }' "/proc/$p/stat") $(awk '/^voluntary_ctxt_switches/ { print $2 }' "/proc/$p/status")"
}
# Wake-ups of all threads present at both ends: "TID:SWITCHES" per line.
thread_switches() {
  local task
  for task in /proc/"$1"/task/*; do
    echo "${task##*/}:$(awk '/^voluntary_ctxt_switches/ { print $2 }' "$task/status")"
  done
}
echo "== idle for ${idle}s: CPU ms, wake-ups of the main thread, of all threads"
# On a second display with openbox: arming the alarm goes through the Properties dialog,
# which needs a window manager to take the keyboard focus.
mkfifo "$work/displayfd2"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/displayfd2" >/dev/null 2>&1 &
pids+=($!)
read -r n2 <"$work/displayfd2"
export DISPLAY=:$n2
openbox --startup "touch $work/wm-ready" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 200); do [[ -e $work/wm-ready ]] && break; sleep 0.05; done
# The note stays unfocused while idle: another window takes the focus after arming.
declare -A idlepid
start 1 "" "$stikora"; idlepid[stikora]=${started[0]}
start 1 "" "$stikora"; idlepid[alarm]=${started[0]}
start 1 "" "$floor"; idlepid[floor]=${started[0]}
start 1 "$(xpad_prep one)" bash -c 'exec env XDG_CONFIG_HOME=$work/xpadrun xpad'; idlepid[xpad]=${started[0]}
window_of() { # the visible window titled $2 of process $1
  local w
  for _ in $(seq 200); do
    for w in $(xdotool search --all --onlyvisible --pid "$1" --name "$2" 2>/dev/null); do echo "$w"; return; done
    sleep 0.05
  done
  return 1
}
note=$(window_of "${idlepid[alarm]}" '^Another Stikora$')
alarm=$(date -d '+2 hours' +%H:%M)
xdotool mousemove --window "$note" 60 60 click 3
sleep 0.5
xdotool key r
dialog=$(window_of "${idlepid[alarm]}" '^Note Properties$')
sleep 0.3
xdotool windowactivate --sync "$dialog" 2>/dev/null || true
xdotool key --delay 150 --clearmodifiers Right Right
sleep 0.3
xdotool key --clearmodifiers alt+m
sleep 0.2
xdotool key --clearmodifiers Tab; xdotool type --delay 50 "${alarm%:*}"
xdotool key --clearmodifiers Tab; xdotool type --delay 50 "${alarm#*:}"
xdotool key --clearmodifiers Return
sleep 0.5
armed=$(xdotool getwindowname "$note")
[[ $armed == *"($alarm)" ]] || echo "warning: the alarm was not armed (caption '$armed')"
# One more note takes the focus and a click, so none of the others blinks a caret; its
# caret rests after ten seconds without input.
start 1 "" "$stikora"; sink=${started[0]}; idlepid[focused]=$sink
focused=$(window_of "$sink" '^Another Stikora$')
xdotool windowactivate --sync "$focused" 2>/dev/null || true
xdotool mousemove --window "$focused" 60 60 click 1
sleep 3
# The caret's first ten seconds after the click, then the rest.
read -r _ f0 < <(cost "$sink"); sleep 10; read -r _ f1 < <(cost "$sink")
echo "| focused stikora, the 10 s after a click | | $((f1 - f0)) | |"
sleep 1
declare -A before threads
for k in "${!idlepid[@]}"; do
  before[$k]=$(cost "${idlepid[$k]}")
  threads[$k]=$(thread_switches "${idlepid[$k]}")
done
sleep "$idle"
tick=$(getconf CLK_TCK)
for k in stikora alarm focused floor xpad; do
  read -r c0 s0 <<<"${before[$k]}"
  read -r c1 s1 < <(cost "${idlepid[$k]}")
  all=$(join -t: <(sort <<<"${threads[$k]}") <(thread_switches "${idlepid[$k]}" | sort) | awk -F: '{ s += $3 - $2 } END { print s + 0 }')
  printf '| %s | %s | %s | %s |\n' "$k" "$(( (c1 - c0) * 1000 / tick ))" "$((s1 - s0))" "$all"
done
# A note ended by SIGTERM with changes it did not save (the armed alarm) leaves a recovery copy,
# which the next note started would reopen in a note of its own, holding the output of the
# command that started it: the notes are waited for and their copies removed.
for k in "${!idlepid[@]}"; do kill "${idlepid[$k]}" 2>/dev/null || true; done
kill "$sink" 2>/dev/null || true
for k in "${!idlepid[@]}"; do while kill -0 "${idlepid[$k]}" 2>/dev/null; do sleep 0.05; done; done
rm -f "$XDG_STATE_HOME"/Stikora/recovery/*.rec
export DISPLAY=:$n

echo "== RTF codec (MB/s) and unrtf --text"
# Console output: the CSV reporter refuses benchmarks with different counters.
bench_rows() {
  awk '/^BM_/ { rate = ""; for (i = 1; i <= NF; ++i) if ($i ~ /^bytes_per_second=/) { rate = $i; sub(/bytes_per_second=/, "", rate) }
                printf "| %s | %s %s | %s |\n", $1, $2, $3, rate }'
}
QT_QPA_PLATFORM=offscreen "$build/bench/bench_rtf" 2>/dev/null | bench_rows
"$root/bench/unrtf_compare.sh" "$build"

echo "== note files"
QT_QPA_PLATFORM=offscreen "$build/bench/bench_notefile" --samples "$s" 2>/dev/null | bench_rows

"$root/bench/load_shapes.sh" "$build"
