#!/usr/bin/env bash
# Keys and places a user expects of a note and its dialogs: Alt with a letter types nothing
# into the text; a note that opens an always-on-top file with Ctrl+O is on top at once (no
# activation of the note comes after the Open dialog); the Properties of a note stand above
# another note that is always on top; a Large note at the lower right of the screen keeps its
# frame inside the work area, moved in just as far as it would reach out.
source "$(dirname "$0")/lib.sh"
e2e_start_x
e2e_start_note "$E2E_FIXTURES/bold-word.not"
first=$E2E_PID
w=$(e2e_note_window "$first" "Bold word")

echo "== Alt+X and Alt+C type nothing"
e2e_keys "$w" ctrl+End alt+x alt+c z # taken before the click that opens the menu
e2e_menu "$first" "$w" e a
e2e_menu "$first" "$w" e c
rtf() { xclip -o -selection clipboard -t text/rtf 2>/dev/null; }
e2e_until 10 "the note's text on the clipboard" rtf
text=$(rtf)
[[ $text == *wordz* ]] || e2e_fail "the text after Alt+X, Alt+C and z: $text"

echo "== Ctrl+O of an always-on-top file: on top at once"
e2e_keys "$w" ctrl+o
dialog=$(e2e_window "$first" "Open Stikora")
e2e_focus "$dialog"
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 5 "$E2E_FIXTURES/on-top.not"
xdotool key --clearmodifiers Return
e2e_gone "$dialog"
e2e_settles "the caption of the opened file" "On top" xdotool getwindowname "$w"
above() { e2e_wm_state "$w" | grep -o ABOVE; }
e2e_settles "the note in the above layer" ABOVE above

echo "== another note's Properties over the note on top"
e2e_start_note "$E2E_FIXTURES/groceries.not"
second=$E2E_PID
g=$(e2e_note_window "$second" 'Groceries, "weekly" list')
# To the lower right, where a larger frame would reach beyond the screen's edge.
xdotool windowmove "$g" 790 700
moved() { [[ $(e2e_outer_geometry "$g") == "790 700 "* ]] && echo moved; }
e2e_until 10 "the note at the lower right" moved
props=$(e2e_open_properties "$g")
stacked_above() {
  local id n=0 on_top=-1 dialog=-1
  for id in $(xprop -root _NET_CLIENT_LIST_STACKING | sed 's/.*# //; s/,//g'); do
    (($(printf '%d' "$id") == w)) && on_top=$n
    (($(printf '%d' "$id") == props)) && dialog=$n
    n=$((n + 1))
  done
  ((on_top >= 0 && dialog > on_top)) && echo above
}
e2e_until 10 "Properties stacked above the note on top" stacked_above
echo "screenshot: $(e2e_shot properties-over-on-top)"

echo "== Large at the lower right stays inside the work area"
e2e_choose_size "$props" l
read -r ax ay aw ah _ < <(xprop -root _NET_WORKAREA | sed 's/.*= //; s/,//g')
inside() {
  local x y width height
  read -r x y width height < <(e2e_outer_geometry "$g")
  ((width > 600 && x >= ax && y >= ay && x + width <= ax + aw && y + height <= ay + ah)) &&
    echo "inside"
}
e2e_until 10 "the Large frame inside the work area" inside
read -r x y width height < <(e2e_outer_geometry "$g")
# Moved in just as far: its right and bottom edges at the work area's.
e2e_expect_eq "right and bottom edges" "$((ax + aw)) $((ay + ah))" "$((x + width)) $((y + height))"
echo "screenshot: $(e2e_shot large)"
