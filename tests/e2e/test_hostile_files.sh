#!/usr/bin/env bash
# Hostile note files against the real program: a name that is not UTF-8, a 3 GB sparse file
# and a size near 2^31 twips. Each is told or bounded; none leaves a silent blank note, an
# abort or a window larger than the screen.
source "$(dirname "$0")/lib.sh"
e2e_start_x
notes=$E2E_HOME/notes
mkdir -p "$notes"

# Answers the "Load Error" box of the note and checks that the note stays.
answered_load_error() {
  local box
  box=$(e2e_window "$E2E_PID" "Load Error")
  echo "screenshot: $(e2e_shot "$1")"
  xdotool windowactivate --sync "$box" key --clearmodifiers Return
  e2e_gone "$box"
  e2e_note_window "$E2E_PID" "Stikora" >/dev/null
  kill -0 "$E2E_PID" || e2e_fail "$1: the note ended"
  kill "$E2E_PID"
}

bad_name=$notes/$'caf\xe9.not'
cp "$(dirname "$0")/../data/notes/shopping.not" "$bad_name" # a good note: only its name is bad
e2e_start_note "$bad_name"
answered_load_error non-utf8-name

truncate -s 3G "$notes/sparse.not"
e2e_start_note "$notes/sparse.not"
answered_load_error sparse-3g

printf ';Stikora Sticky Notepad 1.73\r\nHuge\r\n0,0,2147483000,2147483000,65535,2\r\n#FALSE#\r\n#FALSE#\r\n#FALSE#\r\n#FALSE#,""\r\n12:00\r\n{\\rtf1 x\\par }\r\n' >"$notes/huge.not"
e2e_start_note "$notes/huge.not"
w=$(e2e_note_window "$E2E_PID" "Huge")
read -r _ _ width height < <(e2e_outer_geometry "$w")
echo "screenshot: $(e2e_shot huge-geometry)"
((width <= 1280 && height <= 1024)) || e2e_fail "window of ${width}x${height} on a 1280x1024 screen"
rss=$(awk '/VmRSS/{print $2}' "/proc/$E2E_PID/status")
echo "huge geometry: window ${width}x${height}, resident ${rss} KiB"
