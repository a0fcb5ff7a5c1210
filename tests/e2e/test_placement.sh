#!/usr/bin/env bash
# Placement inside the screen (1280 x 1024): a bare note's whole frame lies on the screen; a
# note saved where no screen is comes into view in the nearest corner, and one partly on the
# screen stays where its file says (xfwm4 and metacity pull a new window wholly onto the
# screen themselves: there that place is theirs).
source "$(dirname "$0")/lib.sh"
e2e_start_x
on_screen() {
  local l t wd ht
  read -r l t wd ht < <(e2e_outer_geometry "$1")
  ((l >= 0 && t >= 0 && l + wd <= 1280 && t + ht <= 1024)) && echo inside
}

e2e_start_note
w=$(e2e_note_window "$E2E_PID" Stikora)
e2e_until 10 "the bare note's frame on the screen" on_screen "$w"
kill "$E2E_PID"

# 60000,45000 twips is 4000,3000 px: far right of and below the screen.
e2e_start_note "$E2E_FIXTURES/off-screen.not"
w=$(e2e_note_window "$E2E_PID" "Far away")
e2e_settles "the off-screen note brought into view" "980 824 300 200" e2e_outer_geometry "$w"
echo "screenshot: $(e2e_shot brought-into-view)"
kill "$E2E_PID"

e2e_start_note "$E2E_FIXTURES/partly-off-screen.not"
w=$(e2e_note_window "$E2E_PID" "Half out")
if [[ $E2E_WM == openbox ]]; then
  e2e_settles "the note partly on the screen" "1200 900 300 200" e2e_outer_geometry "$w"
else
  e2e_until 10 "the note partly on the screen, as its manager put it" on_screen "$w"
fi
