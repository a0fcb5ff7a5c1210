#!/usr/bin/env bash
# A note taller than the toolkit's layout counts (8,388,607 pixels): 515 pictures each shown
# 16384 pixels high. It opens, shows its end with the caret, draws a key typed there and ends
# by the window manager's close. How soon it paints and how long it stalls is measured in
# bench/ (bench/tall_notes.sh); the bounds here only keep a hang from stalling the suite.
source "$(dirname "$0")/lib.sh"
[[ $E2E_WM == openbox ]] || { echo "skipped: runs under openbox only"; exit 0; }
e2e_start_x
note=$HOME/tall.not
picture=$(convert -size 1x1 xc:blue png:- | od -An -v -tx1 | tr -d ' \n')
{
  printf ';Stikora Sticky Notepad 1.73\r\nTall\r\n2505,1740,4095,2940,8454143,3\r\n#FALSE#\r\n#FALSE#\r\n#FALSE#\r\n#FALSE#,""\r\n17:30\r\n'
  printf '{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 the top\\par '
  for ((i = 0; i < 515; ++i)); do printf '{\\pict\\pngblip\\picwgoal150\\pichgoal245760 %s}\\par ' "$picture"; done
  printf 'the end}\r\n'
} >"$note"
e2e_start_note "$note"
w=$(e2e_note_window "$E2E_PID" "Tall")
e2e_focus "$w"
# The note comes up at the end of its text: the last line and the caret after it.
area() { # a screenshot of the note's client area into $1
  local x y size
  read -r x y < <(e2e_client_origin "$w")
  size=$(xwininfo -id "$w" | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w "x" h}')
  import -display "$DISPLAY" -window root -crop "$size+$x+$y" +repage "$1" 2>/dev/null
}
changed() { # how many pixels differ between two screenshots
  compare -metric AE "$1" "$2" null: 2>&1 || true
}
sleep 0.5
area "$E2E_HOME/before.png"
start=$(date +%s%N)
xdotool type --delay 20 WWWW
drawn() {
  area "$E2E_HOME/after.png"
  (($(changed "$E2E_HOME/before.png" "$E2E_HOME/after.png" | cut -d. -f1) > 60))
}
e2e_poll 30 drawn || e2e_fail "the keys typed at the end were not drawn"
echo "keys drawn $((($(date +%s%N) - start) / 1000000)) ms after they were typed"
echo "screenshot: $(e2e_shot typed)"
wmctrl -ic "$w"
e2e_ended "$E2E_PID"
