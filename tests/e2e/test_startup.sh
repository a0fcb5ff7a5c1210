#!/usr/bin/env bash
# A note started with a note file shows the file's caption, outer geometry and colour.
source "$(dirname "$0")/lib.sh"
e2e_start_x
e2e_start_note "$E2E_FIXTURES/groceries.not"
w=$(e2e_note_window "$E2E_PID" 'Groceries, "weekly" list')

# 3000,1500,4500,3000 twips at 15 twips per pixel.
e2e_settles "outer geometry" "200 100 300 200" e2e_outer_geometry "$w"

# Colour 16744576 is &HFF8080: blue FF, green 80, red 80.
read -r cx cy < <(e2e_client_origin "$w")
e2e_settles "note colour" "#8080FF" e2e_pixel $((cx + 250)) $((cy + 120))
echo "screenshot: $(e2e_shot ok)"
