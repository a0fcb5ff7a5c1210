#!/usr/bin/env bash
# The message boxes and file dialogs of an always-on-top note are transient for the note and
# stand above it: "Nothing to save!" of an empty note, the Save dialog, then the Open dialog,
# which carries its own title after the save.
source "$(dirname "$0")/lib.sh"
e2e_start_x
e2e_start_note "$E2E_FIXTURES/empty-on-top.not"
w=$(e2e_note_window "$E2E_PID" "Empty on top")
above() { e2e_wm_state "$w" | grep -o ABOVE; }
e2e_settles "the note in the above layer" ABOVE above
e2e_settles "the active window" "$w" e2e_active_window

# Window W2 is transient for W and stacked above it.
e2e_over_note() {
  local what=$1 box=$2 stacking
  e2e_expect_eq "$what transient for" "$w" \
    "$(printf '%d' "$(xprop -id "$box" WM_TRANSIENT_FOR | grep -o '0x[0-9a-f]*')")"
  stacked() {
    stacking=$(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g')
    local id n=0 note=-1 top=-1
    for id in $stacking; do
      (($(printf '%d' "$id") == w)) && note=$n
      (($(printf '%d' "$id") == box)) && top=$n
      n=$((n + 1))
    done
    ((note >= 0 && top > note)) && echo above
  }
  e2e_until 10 "$what stacked above the note" stacked
}

e2e_keys "$w" ctrl+s
box=$(e2e_window "$E2E_PID" "Stikora32")
e2e_over_note '"Nothing to save!"' "$box"
echo "screenshot: $(e2e_shot nothing-to-save)"
xdotool windowactivate --sync "$box" key --clearmodifiers Return
e2e_gone "$box"

e2e_keys "$w" x ctrl+s
dialog=$(e2e_window "$E2E_PID" "Save Stikora As")
e2e_over_note "the Save dialog" "$dialog"
echo "screenshot: $(e2e_shot save-dialog)"
xdotool windowactivate --sync "$dialog" key --clearmodifiers Escape
e2e_gone "$dialog"

e2e_keys "$w" ctrl+o
dialog=$(e2e_window "$E2E_PID" "Open Stikora")
e2e_over_note "the Open dialog" "$dialog"
xdotool windowactivate --sync "$dialog" key --clearmodifiers Escape
e2e_gone "$dialog"

# Properties: the note leaves the above layer while the dialog is open, which stands over it,
# and takes the layer back when the dialog closes.
dialog=$(e2e_open_properties "$w")
e2e_over_note "the Properties dialog" "$dialog"
e2e_settles "the note out of the above layer under Properties" "" above
xdotool windowactivate --sync "$dialog" key --clearmodifiers Return
e2e_gone "$dialog"
e2e_settles "the note back in the above layer" ABOVE above
