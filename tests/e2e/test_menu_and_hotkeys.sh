#!/usr/bin/env bash
# A right click opens the popup menu; Ctrl+K blanks the note; Ctrl+N starts another note.
source "$(dirname "$0")/lib.sh"
e2e_start_x
e2e_start_note "$E2E_FIXTURES/groceries.not"
w=$(e2e_note_window "$E2E_PID" 'Groceries, "weekly" list')
read -r cx cy < <(e2e_client_origin "$w")

xdotool mousemove --window "$w" 100 80 click 3
e2e_until 5 "the popup menu" e2e_popup_of "$E2E_PID"
menu=$(e2e_popup_of "$E2E_PID" | head -1)
echo "screenshot: $(e2e_shot menu)"
xdotool key Escape
e2e_gone "$menu"

e2e_keys "$w" ctrl+k
e2e_settles "caption after Ctrl+K" "Stikora" xdotool getwindowname "$w"
e2e_settles "colour after Ctrl+K" "#FFFF00" e2e_pixel $((cx + 250)) $((cy + 120))
e2e_settles "geometry kept by Ctrl+K" "200 100 300 200" e2e_outer_geometry "$w"

e2e_keys "$w" ctrl+n
other=$(e2e_any_window "Another Stikora")
pid=$(xdotool getwindowpid "$other")
E2E_PIDS+=("$pid")
[[ $pid != "$E2E_PID" ]] || e2e_fail "Ctrl+N did not start a process of its own"
echo "screenshot: $(e2e_shot another)"
