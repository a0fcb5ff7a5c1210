#!/usr/bin/env bash
# Nothing lost in any language. A copy of the program in a folder with a Cyrillic name and
# double quotes associates the file type once. Three notes, ended with SIGTERM as a task
# manager would, are reopened by the run-once companion from another folder with their
# captions: one whose file, caption and wave lie in Cyrillic, one started with a relative
# path, and one whose last save was a Save Text.
E2E_FIRST_START=1
source "$(dirname "$0")/lib.sh"
e2e_start_x

program_dir="$E2E_HOME/Заметки \"Stikora\""
mkdir -p "$program_dir"
cp "$STIKORA_BIN" "$(dirname "$STIKORA_BIN")/stikora-runonce" "$program_dir/"
STIKORA_BIN=$program_dir/stikora

e2e_start_note
box=$(e2e_association_box "$E2E_PID")
xdotool windowactivate --sync "$box" key --clearmodifiers Return
e2e_gone "$box"
kill "$E2E_PID"
e2e_ended "$E2E_PID"
e2e_start_note
e2e_window "$E2E_PID" "Stikora" >/dev/null
e2e_no_dialog "$E2E_PID"
kill "$E2E_PID"
e2e_ended "$E2E_PID"

# A note file as this program writes it; a caption or wave path that Windows-1252 lacks is
# the UTF-8 mark, then UTF-8. The text is "Молоко".
mark=$'\xEF\xBB\xBF'
note_file() { # note_file PATH LINE-2 WAVE LEFT
  mkdir -p "$(dirname "$1")"
  printf '%s\r\n' ";Stikora Sticky Notepad 1.73" "$2" "$4,300,4500,3000,65535,2" \
    "#FALSE#" "#FALSE#" "#FALSE#" "#FALSE#,\"$3\"" "17:30" \
    '{\rtf1\ansi\deff0{\fonttbl{\f0\fswiss MS Sans Serif;}}\pard\plain\f0\fs17 \u1052?\u1086?\u1083?\u1086?\u1082?\u1086?\par }' \
    "" >"$1"
}

note_file "$HOME/Музыка/Купить.not" "${mark}Купить молоко" "$mark$HOME/Музыка/звонок.wav" 300
e2e_start_note "$HOME/Музыка/Купить.not"
cyrillic=$E2E_PID
e2e_window "$cyrillic" "Купить молоко" >/dev/null

note_file "$HOME/notes/shop.not" "Shop" "" 5100
cd "$HOME/notes"
e2e_start_note shop.not
relative=$E2E_PID
cd /
e2e_window "$relative" "Shop" >/dev/null

note_file "$HOME/lists/list.not" "List" "" 9900
e2e_start_note "$HOME/lists/list.not"
saved_text=$E2E_PID
w=$(e2e_window "$saved_text" "List")
e2e_save_dialog "$saved_text" "$w" ctrl+t "Save Text As" # the proposed list.txt
e2e_until 5 "the text file" ls "$HOME/lists/list.txt"
[[ $(od -An -tx1 "$HOME/lists/list.txt" | tr -d ' \n') == d09cd0bed0bbd0bed0bad0be0d0a ]] ||
  e2e_fail "the text file is not the note's text in UTF-8: $(od -An -tx1 "$HOME/lists/list.txt")"

for pid in "$cyrillic" "$relative" "$saved_text"; do
  kill -TERM "$pid"
  e2e_ended "$pid"
done
store=$XDG_CONFIG_HOME/Quorvix/registry.txt
quoted_program=${program_dir//\"/\\\"}/stikora # as the store escapes it
for file in "$HOME/Музыка/Купить.not" "$HOME/notes/shop.not" "$HOME/lists/list.not"; do
  grep -qF "sz:\"\\\"$quoted_program\\\" $file\\0\"" "$store" ||
    e2e_fail "no reopen entry for $file in: $(grep Stikora.Note "$store")"
done

# The next logon: the companion, started from elsewhere, reopens the three notes.
(cd "$E2E_HOME" && "$program_dir/stikora-runonce")
for caption in "Купить молоко" "Shop" "List"; do
  e2e_any_window "$caption" >/dev/null
done
echo "screenshot: $(e2e_shot reopened)"
[[ -z $(xdotool search --onlyvisible --name '^Load Error$' 2>/dev/null) ]] ||
  e2e_fail "a note showed a Load Error"
grep -q '^"Stikora.Note.' "$store" && e2e_fail "the companion left entries: $(grep '^"Stikora.Note.' "$store")"
exit 0
