#!/usr/bin/env bash
# Ctrl+S through the real Save dialog writes the note file: a note loaded from a file of the
# writer's own form is saved again byte for byte.
source "$(dirname "$0")/lib.sh"
e2e_start_x
e2e_start_note "$E2E_FIXTURES/groceries.not"
w=$(e2e_note_window "$E2E_PID" 'Groceries, "weekly" list')
e2e_settles "outer geometry" "200 100 300 200" e2e_outer_geometry "$w"

out="$E2E_HOME/saved copy.not"
e2e_save_dialog "$E2E_PID" "$w" ctrl+s "Save Stikora As" "$out"
e2e_until 5 "the saved file" ls "$out"
if ! cmp "$E2E_FIXTURES/groceries.not" "$out"; then
  diff <(od -c "$E2E_FIXTURES/groceries.not") <(od -c "$out") | head -20 >&2
  e2e_fail "the saved file differs from the file the note was loaded from"
fi
