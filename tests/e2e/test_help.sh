#!/usr/bin/env bash
# Help > Using Stikora... opens the user's guide among the program's data (beside it, or in
# the installed data folder) with the desktop's opener, given its path as one argument (an
# opener of the test's own records it); a copy of the program in a folder of its own, with no
# guide, says so in a message box.
source "$(dirname "$0")/lib.sh"
e2e_start_x
mkdir -p "$E2E_HOME/bin"
printf '#!/bin/sh\nprintf "%%s\\n" "$#" "$@" >"%s"\n' "$E2E_HOME/opened" >"$E2E_HOME/bin/xdg-open"
chmod +x "$E2E_HOME/bin/xdg-open"
PATH=$E2E_HOME/bin:$PATH e2e_start_note "$E2E_FIXTURES/groceries.not"
w=$(e2e_note_window "$E2E_PID" 'Groceries, "weekly" list')

e2e_menu "$E2E_PID" "$w" h u
e2e_until 10 "the opener" cat "$E2E_HOME/opened"
guide="$STIKORA_DATA/Stikora32.html"
e2e_expect_eq "the opener's arguments" "$(printf '1\n%s' "$guide")" "$(cat "$E2E_HOME/opened")"
grep -q '<h1>Using Stikora</h1>' "$guide" || e2e_fail "the guide beside the program"
kill "$E2E_PID"

mkdir -p "$E2E_HOME/bare"
cp "$STIKORA_BIN" "$E2E_HOME/bare/stikora"
STIKORA_BIN=$E2E_HOME/bare/stikora PATH=$E2E_HOME/bin:$PATH e2e_start_note "$E2E_FIXTURES/groceries.not"
w=$(e2e_note_window "$E2E_PID" 'Groceries, "weekly" list')
e2e_menu "$E2E_PID" "$w" h u
help=$(e2e_window "$E2E_PID" "Using Stikora...")
xdotool windowactivate --sync "$help" key --clearmodifiers Return
e2e_gone "$help"
