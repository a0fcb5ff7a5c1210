#!/usr/bin/env bash
# The popup menu by keyboard: Shift+F10 opens it at the caret and its access keys reach
# Properties; the Menu key opens it too.
source "$(dirname "$0")/lib.sh"
e2e_start_x
e2e_start_note "$E2E_FIXTURES/groceries.not"
w=$(e2e_note_window "$E2E_PID" 'Groceries, "weekly" list')
read -r cx cy < <(e2e_client_origin "$w")
# The mouse away from the note: the menu goes to the caret, not to the pointer.
xdotool mousemove 1200 1000

e2e_keys "$w" shift+F10
e2e_until 10 "the popup menu after Shift+F10" e2e_popup_of "$E2E_PID"
menu=$(e2e_popup_of "$E2E_PID" | head -1)
read -r mx my < <(e2e_client_origin "$menu")
((mx >= cx && mx < cx + 300 && my >= cy && my < cy + 200)) ||
  e2e_fail "the menu at $mx,$my is not at the caret in the note at $cx,$cy"
echo "screenshot: $(e2e_shot shift-f10)"
xdotool key --clearmodifiers r
dialog=$(e2e_any_window "Note Properties")
e2e_focus "$dialog"
xdotool key --clearmodifiers Return
e2e_gone "$dialog"

e2e_keys "$w" Menu
e2e_until 10 "the popup menu after the Menu key" e2e_popup_of "$E2E_PID"
menu=$(e2e_popup_of "$E2E_PID" | head -1)
xdotool key --clearmodifiers Escape
e2e_gone "$menu"
