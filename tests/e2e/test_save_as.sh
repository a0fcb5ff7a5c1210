#!/usr/bin/env bash
# Ctrl+S through the real Save dialog writes the note file: a note loaded from a file of the
# writer's own form is saved again byte for byte.
source "$(dirname "$0")/lib.sh"
e2e_start_x
e2e_start_note "$E2E_FIXTURES/groceries.not"
w=$(e2e_note_window "$E2E_PID" 'Groceries, "weekly" list')
e2e_settles "outer geometry" "200 100 300 200" e2e_outer_geometry "$w"

out="$E2E_HOME/saved copy.not"
e2e_keys "$w" ctrl+s
dialog=$(e2e_window "$E2E_PID" "Save Stikora As")
sleep 0.3 # the file name field takes the focus once the dialog has laid itself out
xdotool windowactivate --sync "$dialog" 2>/dev/null || true
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 5 "$out"
echo "screenshot: $(e2e_shot dialog)"
xdotool key --clearmodifiers Return
e2e_gone "$dialog"
e2e_until 5 "the saved file" ls "$out"
if ! cmp "$E2E_FIXTURES/groceries.not" "$out"; then
  diff <(od -c "$E2E_FIXTURES/groceries.not") <(od -c "$out") | head -20 >&2
  e2e_fail "the saved file differs from the file the note was loaded from"
fi
