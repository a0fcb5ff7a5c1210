#!/usr/bin/env bash
# A note opened with a file saved always-on-top is activated at its first show, as a bare
# start is: it is the active window, in the manager's above layer, and has the keyboard
# focus (a hotkey typed without clicking reaches it). The launcher's Wayland activation token
# reaches the window as its startup id.
source "$(dirname "$0")/lib.sh"
e2e_start_x
XDG_ACTIVATION_TOKEN=e2e-launch-1 e2e_start_note "$E2E_FIXTURES/on-top.not"
w=$(e2e_note_window "$E2E_PID" "On top")
e2e_expect_eq "startup id" '_NET_STARTUP_ID(UTF8_STRING) = "e2e-launch-1"' "$(xprop -id "$w" _NET_STARTUP_ID)"

e2e_settles "the active window" "$w" e2e_active_window
above() { e2e_wm_state "$w" | grep -o ABOVE; }
e2e_settles "the note in the above layer" ABOVE above
echo "screenshot: $(e2e_shot on-top)"

xdotool key --clearmodifiers ctrl+k
e2e_settles "caption after Ctrl+K typed into the focus" Stikora xdotool getwindowname "$w"
