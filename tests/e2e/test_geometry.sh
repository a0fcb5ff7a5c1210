#!/usr/bin/env bash
# Geometry that agrees with the window manager: Tiny then Maximised stays maximised,
# Maximised then Small comes back to the note's place at the Small size, the manager's own
# maximise is kept, and a size made by hand survives a move.
source "$(dirname "$0")/lib.sh"
e2e_start_x
e2e_start_note "$E2E_FIXTURES/groceries.not"
w=$(e2e_note_window "$E2E_PID" 'Groceries, "weekly" list')
e2e_settles "outer geometry from the file" "200 100 300 200" e2e_outer_geometry "$w"

# Presets on a 1280 x 1024 screen at 15 twips per pixel: Tiny 6400 x 5120 twips, Small
# 7680 x 6144.
e2e_choose_size "$(e2e_open_properties "$w")" t
e2e_settles "outer geometry after Tiny" "200 100 427 341" e2e_outer_geometry "$w"

e2e_choose_size "$(e2e_open_properties "$w")" x
e2e_settles "state after Maximised" "MAXIMIZED_HORZ MAXIMIZED_VERT" e2e_wm_state "$w"
sleep 1
e2e_expect_eq "state a second after Maximised" "MAXIMIZED_HORZ MAXIMIZED_VERT" "$(e2e_wm_state "$w")"
echo "screenshot: $(e2e_shot maximised-after-tiny)"

e2e_choose_size "$(e2e_open_properties "$w")" s
e2e_settles "state after Small" "" e2e_wm_state "$w"
e2e_settles "outer geometry after Small" "200 100 512 410" e2e_outer_geometry "$w"

# The manager's maximise (as by the title bar) stays, and its restore gives the place back.
wmctrl -i -r "$w" -b add,maximized_vert,maximized_horz
e2e_settles "state after the manager's maximise" "MAXIMIZED_HORZ MAXIMIZED_VERT" e2e_wm_state "$w"
sleep 1
e2e_expect_eq "state a second later" "MAXIMIZED_HORZ MAXIMIZED_VERT" "$(e2e_wm_state "$w")"
wmctrl -i -r "$w" -b remove,maximized_vert,maximized_horz
e2e_settles "outer geometry after the manager's restore" "200 100 512 410" e2e_outer_geometry "$w"

# A size given by hand survives a move.
xdotool windowsize "$w" 350 250
client_size() { xwininfo -id "$w" | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w, h}'; }
e2e_settles "client size by hand" "350 250" client_size
before=$(e2e_client_origin "$w")
xdotool windowmove "$w" 300 200
moved() { [[ $(e2e_client_origin "$w") != "$before" ]] && echo moved; }
e2e_until 10 "the note to move" moved
sleep 1
e2e_expect_eq "client size after the move" "350 250" "$(client_size)"
echo "screenshot: $(e2e_shot ok)"
