#!/usr/bin/env bash
# Notes end without the user's choice, again and again: kill -9, SIGTERM, the X server
# killed, or the recovery folder copied while it is written (a power cut). After each end a
# fresh display and the run-once companion bring back every note once, with all it had two
# seconds before the end; the user's own close leaves no copy behind. About a minute.
source "$(dirname "$0")/lib.sh"
# One manager is enough for what this shows.
[[ $E2E_WM == openbox ]] || { echo "skipped: runs under openbox only"; exit 0; }
e2e_start_x
COMPANION="$(dirname "$STIKORA_BIN")/stikora-runonce"
RECOVERY=$HOME/.local/state/Stikora/recovery
SEED=${E2E_SEED:-$RANDOM}
RANDOM=$SEED
echo "seed $SEED"

# A display of its own for the next round, the home kept.
fresh_display() {
  local fifo=$E2E_HOME/displayfd.$1
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$fifo" >/dev/null 2>&1 &
  XVFB=$!
  E2E_PIDS+=("$XVFB")
  local n
  read -r -t 10 n <"$fifo" || e2e_fail "Xvfb did not start"
  export DISPLAY=":$n"
  e2e_start_wm
}
XVFB=$(pgrep -n -x Xvfb -P $$ || true)

note_pids() {
  local w
  for w in $(xdotool search --onlyvisible --class stikora 2>/dev/null); do
    xdotool getwindowpid "$w" 2>/dev/null || true
  done | sort -u
}
# Answers the "Recovered ..." message (and any other box of a note) with Return; prints how
# many boxes it answered.
answer_boxes() {
  local w n=0
  for w in $(xdotool search --onlyvisible --class stikora 2>/dev/null); do
    [[ $(e2e_window_type "$w") == DIALOG* ]] || continue
    xdotool windowactivate --sync "$w" key --clearmodifiers Return 2>/dev/null || true
    n=$((n + 1))
  done
  echo "$n"
}
note_window() { # the normal window of note process $1
  local w
  for w in $(xdotool search --all --onlyvisible --pid "$1" --name '.*' 2>/dev/null); do
    [[ $(e2e_window_type "$w") == NORMAL* ]] && { echo "$w"; return; }
  done
}
# The recovery copy of note process $1: the one beside the lock file that names the process.
copy_of() {
  local lock
  for lock in "$RECOVERY"/*.lock; do
    [[ $lock != */folder.lock && $(head -1 "$lock" 2>/dev/null) == "$1" ]] && echo "${lock%.lock}.rec"
  done
  return 0
}
in_copy_of() { # in_copy_of PID TEXT: prints the copy of note PID when TEXT is in it
  local copy
  copy=$(copy_of "$1")
  [[ -n $copy ]] && grep -l -- "$2" "$copy"
}
count_is() { [[ $("$2" | wc -l) -eq $1 ]] && echo yes; }
copies() { ls "$RECOVERY"/*.rec 2>/dev/null || true; }
wait_notes() { # wait_notes N [BOXES]: waits for N note processes and BOXES boxes answered
  WAIT_BOXES=${2:-0}
  e2e_poll 30 notes_up "$1" ||
    { ls -la "$RECOVERY" >&2; e2e_fail "expected $1 notes, saw $(note_pids | wc -l), $WAIT_BOXES boxes yet to answer"; }
}
notes_up() { # answers the boxes up; whether N notes run and every box awaited was answered
  local answered
  answered=$(answer_boxes)
  WAIT_BOXES=$((WAIT_BOXES - answered))
  ((answered == 0 && WAIT_BOXES <= 0)) && [[ $(note_pids | wc -l) -eq $1 ]]
}
type_into() { # type_into PID TEXT
  local w
  w=$(note_window "$1")
  [[ -n $w ]] || e2e_fail "no window of note $1"
  xdotool windowactivate --sync "$w" 2>/dev/null || true
  xdotool key --clearmodifiers ctrl+End
  xdotool type --delay 10 " $2"
}

cp "$E2E_FIXTURES/groceries.not" "$HOME/list.not"
e2e_start_note "$HOME/list.not"
e2e_start_note
wait_notes 2
TOKENS=()
modes=(kill9 term powercut xserver)
rounds=${#modes[@]}
for ((round = 1; round <= rounds; ++round)); do
  # Each end once, in a random order.
  i=$((RANDOM % ${#modes[@]}))
  mode=${modes[$i]}
  modes=("${modes[@]:0:$i}" "${modes[@]:$((i + 1))}")
  pids=$(note_pids)
  for pid in $pids; do
    token="r${round}p${pid}kept"
    type_into "$pid" "$token"
    TOKENS+=("$token")
  done
  # What was typed is copied by now, into the copy of the note it was typed into.
  for pid in $pids; do
    e2e_until 10 "'r${round}p${pid}kept' in the copy of note $pid" in_copy_of "$pid" "r${round}p${pid}kept"
  done
  for pid in $pids; do type_into "$pid" "late$round"; done
  echo "round $round: $mode"
  case $mode in
    kill9) kill -9 $pids ;;
    term) kill -TERM $pids ;;
    xserver) kill "$XVFB" ;;
    powercut)
      # The folder as a power cut would leave it: copied while the notes write to it. One
      # note is typed into after the other: two xdotools at once each put back the Control
      # key they saw the other press, which leaves it down, and the next round's typing
      # turns into hotkeys (Ctrl+K blanks the note).
      (for pid in $pids; do type_into "$pid" "cut$round"; done) &
      typing=$!
      sleep 0.3
      cp -a "$RECOVERY" "$E2E_HOME/cut"
      wait "$typing"
      kill -9 $pids
      rm -rf "$RECOVERY"
      mv "$E2E_HOME/cut" "$RECOVERY" ;;
  esac
  for pid in $pids; do e2e_ended "$pid"; done
  if [[ $mode == xserver ]]; then fresh_display "$round"; fi
  "$COMPANION"
  wait_notes 2 1 # and the first of them tells that two were recovered
  # Exactly once: two copies, every token typed in time in exactly one of them.
  e2e_until 5 "two recovery copies" count_is 2 copies
  [[ -z $(ls "$RECOVERY"/*.claimed 2>/dev/null) ]] || e2e_fail "a claim was never adopted"
  for token in "${TOKENS[@]}"; do
    n=$(grep -l -- "$token" $(copies) | wc -l)
    ((n == 1)) || e2e_fail "'$token' is in $n recovery copies after $mode"
  done
done
echo "screenshot: $(e2e_shot recovered)"

# The user's own close: no copy stays.
for w in $(xdotool search --onlyvisible --class stikora 2>/dev/null); do
  [[ $(e2e_window_type "$w") == NORMAL* ]] || continue
  answer_boxes >/dev/null
  wmctrl -ic "$w" || true # the notes closing are waited for below
done
e2e_until 10 "the notes to close" count_is 0 note_pids
e2e_until 5 "no recovery copy" count_is 0 copies
