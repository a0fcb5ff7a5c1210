#!/usr/bin/env bash
# A damaged note file is answered with "Load Error" and a blank yellow note.
source "$(dirname "$0")/lib.sh"
e2e_start_x
e2e_start_note "$E2E_FIXTURES/damaged.not"
box=$(e2e_window "$E2E_PID" "Load Error")
e2e_expect_eq "message box type" "DIALOG" "$(e2e_window_type "$box")"
echo "screenshot: $(e2e_shot message)"
xdotool windowactivate --sync "$box" key --clearmodifiers Return
e2e_gone "$box"

w=$(e2e_note_window "$E2E_PID" "Stikora")
read -r cx cy < <(e2e_client_origin "$w")
e2e_settles "blank note colour" "#FFFF00" e2e_pixel $((cx + 150)) $((cy + 100))
