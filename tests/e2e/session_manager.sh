#!/usr/bin/env bash
# The note under a real X session manager (xsm), driven through its own window: a
# checkpoint asks the note to save and it stays open, with its reopen entry and its recovery
# copy written; a logout that another program of the session cancels leaves it open as it
# was; the session's real end closes it as the session's, and the run-once companion at the
# next logon opens it again with the edit that was never saved.
source "$(dirname "$0")/lib.sh"
: "${LOGOUT_CANCELLER:?the program of the session that cancels the logout}"
e2e_start_x
COMPANION="$(dirname "$STIKORA_BIN")/stikora-runonce"
RECOVERY=$HOME/.local/state/Stikora/recovery
REGISTRY=$XDG_CONFIG_HOME/Quorvix/registry.txt
XSM_LOG=$E2E_ARTIFACTS/$E2E_NAME-xsm.log

cp "$E2E_FIXTURES/groceries.not" "$HOME/list.not"
# The session's programs: only the note (openbox already runs). It starts without the
# preload that stdbuf gives xsm for its log (a sanitized note refuses to run after it).
printf 'env -u LD_PRELOAD %s %s\n' "$STIKORA_BIN" "$HOME/list.not" >"$HOME/.xsmstartup"
stdbuf -oL xsm -verbose >"$XSM_LOG" 2>&1 &
XSM=$!
E2E_PIDS+=("$XSM")

note_windows() {
  local w
  for w in $(xdotool search --onlyvisible --class stikora 2>/dev/null); do
    [[ $(e2e_window_type "$w") == NORMAL* ]] && echo "$w"
  done
}
e2e_until 20 "the note started by the session manager" note_windows
WIN=$(note_windows | head -1)
PID=$(xdotool getwindowpid "$WIN")
# The session's address, as xsm gives it to the programs it starts.
SESSION_MANAGER=$(tr '\0' '\n' </proc/"$PID"/environ | sed -n 's/^SESSION_MANAGER=//p')
[[ -n $SESSION_MANAGER ]] || e2e_fail "the note has no session manager"
export SESSION_MANAGER

# xsm's window and its dialog, by their places (Athena widgets have no names to find).
XSM_WIN=$(e2e_titled 'xsm: Default' --onlyvisible)
[[ -n $XSM_WIN ]] || e2e_fail "no window of the session manager"
click() { # click WINDOW X Y
  xdotool mousemove --window "$1" "$2" "$3"
  sleep 0.2
  xdotool click 1
}
# Checkpoint: its dialog needs a session name; save type Both, interaction Any.
checkpoint() {
  click "$XSM_WIN" 40 50
  local d
  d=$(e2e_titled Checkpoint --onlyvisible)
  [[ -n $d ]] || e2e_fail "no Checkpoint dialog"
  click "$d" 173 17
  xdotool type "notes"
  click "$d" 56 136
  e2e_gone "$d"
}
# Shutdown, With Checkpoint, from the button's menu; the same save, then the session ends.
shutdown() {
  xdotool mousemove --window "$XSM_WIN" 140 50
  sleep 0.2
  xdotool mousedown 1
  sleep 0.5
  xdotool mousemove_relative -- 20 26
  sleep 0.3
  xdotool mouseup 1
  local d
  d=$(e2e_titled Shutdown --onlyvisible)
  [[ -n $d ]] || e2e_fail "no Shutdown dialog"
  click "$d" 48 136
}

xdotool windowactivate --sync "$WIN"
xdotool key --clearmodifiers ctrl+End
xdotool type --delay 20 " LATE EDIT"
TITLE=$(xdotool getwindowname "$WIN")
has_copy_with() { grep -lq "$1" "$RECOVERY"/*.rec 2>/dev/null && echo yes; }
entry_written() { grep 'Stikora.Note' "$REGISTRY" 2>/dev/null | grep -q 'list.not' 2>/dev/null && echo yes; }
still_open() { kill -0 "$PID" 2>/dev/null && xwininfo -id "$WIN" 2>/dev/null | grep -q IsViewable && echo yes; }

# The checkpoint asks the note to save: the copy and the entry are written, and nothing
# ends. The copy of the edit made on its own two seconds after it is set aside first, so
# the one that comes is the checkpoint's.
e2e_until 10 "the copy of the edit made on its own" has_copy_with "LATE EDIT"
rm -f "$RECOVERY"/*.rec
checkpoint
e2e_until 5 "the reopen entry" entry_written
e2e_until 5 "the recovery copy with the edit" has_copy_with "LATE EDIT"
# The checkpoint is over once xsm has told the note so.
NOTE_ID=$(sed -n 's/.*sent REGISTER CLIENT REPLY \[Client Id = \(.*\)\]$/\1/p' "$XSM_LOG" | head -1)
sent_to_note() { grep -F "Client Id = $NOTE_ID, sent $1" "$XSM_LOG"; }
e2e_until 10 "the checkpoint's end" sent_to_note "SAVE COMPLETE"
[[ $(still_open) == yes ]] || e2e_fail "the note ended at a checkpoint"

# A logout that another program of the session cancels: the note was asked to save, and
# goes on as it was.
"$LOGOUT_CANCELLER" >"$E2E_HOME/canceller.out" &
CANCELLER=$!
E2E_PIDS+=("$CANCELLER")
e2e_until 10 "the canceller to join the session" grep -s . "$E2E_HOME/canceller.out"
shutdown
wait "$CANCELLER" || e2e_fail "the logout was not cancelled"
e2e_until 10 "the cancel told to the note" sent_to_note "SHUTDOWN CANCELLED"
[[ $(still_open) == yes ]] || e2e_fail "the note ended at a cancelled logout"
[[ $(xdotool getwindowname "$WIN") == "$TITLE" ]] || e2e_fail "the note's caption changed"
xdotool windowactivate --sync "$WIN"
xdotool key --clearmodifiers ctrl+End
xdotool type --delay 20 " AFTER"
e2e_until 10 "the copy of what was typed after the cancel" has_copy_with "AFTER"
echo "screenshot: $(e2e_shot after-cancelled-logout)"

# The session's real end: the note closes as the session's (its copy stays).
shutdown
ended() { kill -0 "$PID" 2>/dev/null || echo yes; }
e2e_until 20 "the note to end with the session" ended
e2e_until 10 "the session manager to end" bash -c "kill -0 $XSM 2>/dev/null || echo yes"
[[ $(has_copy_with "AFTER") == yes ]] || e2e_fail "no recovery copy after the session's end"
entry_written >/dev/null || e2e_fail "no reopen entry after the session's end"

# The next logon: the companion opens the note once, with the edit that was not saved.
unset SESSION_MANAGER
"$COMPANION"
answered_notes() {
  local w
  for w in $(xdotool search --onlyvisible --class stikora 2>/dev/null); do
    [[ $(e2e_window_type "$w") == DIALOG* ]] &&
      xdotool windowactivate --sync "$w" key --clearmodifiers Return 2>/dev/null
  done
  note_windows
}
e2e_until 20 "the note reopened at the next logon" answered_notes
sleep 1
answered_notes >/dev/null
[[ $(note_windows | wc -l) -eq 1 ]] || e2e_fail "expected one note, saw $(note_windows | wc -l)"
W=$(note_windows)
[[ $(xdotool getwindowname "$W") == "$TITLE" ]] || e2e_fail "the reopened note's caption differs"
e2e_until 10 "the reopened note's copy" has_copy_with "AFTER"
echo "screenshot: $(e2e_shot reopened)"
