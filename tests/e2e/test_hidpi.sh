#!/usr/bin/env bash
# On a HiDPI desktop (Xft.dpi 192: the toolkit draws every logical pixel as two) a note keeps
# its size: what Save As writes of a loaded note is the geometry it was loaded with, save
# after save, under each window manager's frame.
E2E_SCREEN=2560x2048x24 E2E_DPI=192
source "$(dirname "$0")/lib.sh"
e2e_start_x
echo "Xft.dpi: 192" | xrdb -merge

cp "$E2E_FIXTURES/groceries.not" "$E2E_HOME/0.not"
for round in 0 1; do
  e2e_start_note "$E2E_HOME/$round.not"
  w=$(e2e_note_window "$E2E_PID" 'Groceries, "weekly" list')
  [[ $round == 0 ]] && echo "screenshot: $(e2e_shot note)"
  e2e_save_as "$E2E_PID" "$w" "$E2E_HOME/$((round + 1)).not"
  kill "$E2E_PID"
  e2e_ended "$E2E_PID"
  e2e_expect_eq "geometry after save $((round + 1))" "$(sed -n 3p "$E2E_FIXTURES/groceries.not")" \
    "$(sed -n 3p "$E2E_HOME/$((round + 1)).not")"
done
