#!/usr/bin/env bash
# The first start in a fresh home associates the file type and says so once; the next
# start finds the association and shows only the note.
E2E_FIRST_START=1
source "$(dirname "$0")/lib.sh"
e2e_start_x
e2e_start_note
box=$(e2e_association_box "$E2E_PID")
echo "screenshot: $(e2e_shot association)"
xdotool windowactivate --sync "$box" key --clearmodifiers Return
e2e_gone "$box"
grep -q 'Stikora.Note\\Shell\\Open\\Command' "$XDG_CONFIG_HOME/Quorvix/registry.txt" ||
  e2e_fail "the association was not stored"
# The file type's icon is icon 0 of the icon library among the program's data, which is there.
icon=$(sed -n '/^\[HKEY_CLASSES_ROOT\\Stikora.Note\\DefaultIcon\]$/{n;p}' \
  "$XDG_CONFIG_HOME/Quorvix/registry.txt" | sed 's/^@=sz:"//; s/,0\\0"$//')
e2e_expect_eq "the icon library" "$STIKORA_DATA/Stikora.icl" "$icon"
[[ -f $icon ]] || e2e_fail "no icon library at $icon"

first=$E2E_PID
e2e_start_note
w=$(e2e_window "$E2E_PID" "Another Stikora")
e2e_no_dialog "$E2E_PID" # a box would come up right after the note
kill "$first"
