#!/usr/bin/env bash
# The note where users start it: with its standard streams closed, and from a home, a program
# folder and a note folder whose names hold Cyrillic, CJK, an emoji, spaces and a trailing
# newline. The association, the reopen entry, the companion's autostart entry and the
# recovery copy all name such paths; the companion reopens the note with what was typed.
E2E_FIRST_START=1
source "$(dirname "$0")/lib.sh"
e2e_start_x

odd=$'Дом 家 🗒 \n'
export HOME=$E2E_HOME/$odd
export XDG_CONFIG_HOME=$HOME/.config XDG_DATA_HOME=$HOME/.local/share \
  XDG_STATE_HOME=$HOME/.local/state XDG_CACHE_HOME=$HOME/.cache
program_dir=$HOME/$'Программы 程序 📝\n'
notes=$HOME/$'Заметки 📝\n'
mkdir -p "$program_dir" "$notes"
cp "$STIKORA_BIN" "$(dirname "$STIKORA_BIN")/stikora-runonce" "$program_dir/"
STIKORA_BIN=$program_dir/stikora
cp "$E2E_FIXTURES/groceries.not" "$notes/list.not"

# Closed streams: whatever the note opens first must not take their numbers.
"$STIKORA_BIN" "$notes/list.not" <&- >&- 2>&- &
E2E_PID=$!
E2E_PIDS+=("$E2E_PID")
box=$(e2e_association_box "$E2E_PID")
for fd in 0 1 2; do
  e2e_expect_eq "standard stream $fd" /dev/null "$(readlink "/proc/$E2E_PID/fd/$fd")"
done
xdotool windowactivate --sync "$box" key --clearmodifiers Return
e2e_gone "$box"
w=$(e2e_note_window "$E2E_PID" 'Groceries, "weekly" list')
e2e_keys "$w" ctrl+End Return L A T E
copy_with() { grep -ls -- "$1" "$XDG_STATE_HOME"/Stikora/recovery/*.rec; }
e2e_until 10 "the recovery copy of the change" copy_with LATE # it follows within about 2 s
kill -TERM "$E2E_PID"
e2e_ended "$E2E_PID"

entry=$XDG_CONFIG_HOME/autostart/stikora-runonce.desktop
desktop-file-validate "$entry" || e2e_fail "the autostart entry is not valid: $(cat "$entry")"
echo "screenshot: $(e2e_shot before-logon)"
"$program_dir/stikora-runonce"
box=$(e2e_any_window Stikora32) # "Recovered 1 note that was not saved."
echo "screenshot: $(e2e_shot reopened)"
xdotool windowactivate --sync "$box" key --clearmodifiers Return
e2e_gone "$box"
w=$(e2e_any_window 'Groceries, "weekly" list')
pid=$(xdotool getwindowpid "$w")
E2E_PIDS+=("$pid")
# What the reopened note holds: its Save As, into the odd folder.
e2e_save_as "$pid" "$w" "$E2E_HOME/saved.not"
e2e_poll 5 grep -q 'LATE' "$E2E_HOME/saved.not" || true # the check below tells what it holds
grep -q 'LATE' "$E2E_HOME/saved.not" || e2e_fail "the typed text did not come back: $(cat "$E2E_HOME/saved.not")"
