#!/usr/bin/env bash
# A long paste of RTF from another program (Ctrl+V of 2.6 million characters of formatted
# lines from xclip as text/rtf) goes in with its formatting, after the text typed before it;
# Ctrl+Z takes it out in one step and Ctrl+Y puts it back. Then the close box during such a
# paste ends the note (the user's close: no recovery copy is kept). How soon it ends is
# measured in bench/ (bench/close_while_busy.sh); the bound here only keeps a hang from
# stalling the suite.
source "$(dirname "$0")/lib.sh"
[[ $E2E_WM == openbox ]] || { echo "skipped: runs under openbox only"; exit 0; }
e2e_start_x
rtf=$E2E_HOME/long.rtf
{
  printf '{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red200\\green0\\blue0;}\\f0\\fs20 '
  awk 'BEGIN { for (i = 0; i < 60000; ++i) printf "line %07d of a long paste, {\\b bold} and {\\cf1 red} words\\par\n", i }'
  printf '}'
} >"$rtf"
copies() { ls "$XDG_STATE_HOME"/Stikora/recovery/*.rec 2>/dev/null; }
has() { grep -qas -- "$1" $(copies) /dev/null; }
# The typed text, then the paste's first line and its last (a format apart: not in one run);
# grep reads the whole copy, which a pipe with pipefail needs.
pasted() {
  tr -d '\r\n' <"$(copies | head -1)" |
    grep -a "kept.*line 0000000 of a long paste.*line 0059999 of a long paste" >/dev/null
}
xclip -quiet -selection clipboard -t text/rtf <"$rtf" >/dev/null 2>&1 &
E2E_PIDS+=($!)
e2e_until 10 "the long RTF offered" xclip -o -selection clipboard -t TARGETS

e2e_start_note
w=$(e2e_window "$E2E_PID" "Stikora")
e2e_focus "$w"
xdotool type --delay 20 "kept "
xdotool key --clearmodifiers ctrl+v
e2e_poll 60 pasted || e2e_fail "timed out waiting for the paste after the typed text in the recovery copy"
has '\\b bold\\b0' || e2e_fail "the paste's bold words are not bold"
has '\\cf1 red\\cf0' || e2e_fail "the paste's red words have no colour"
echo "screenshot: $(e2e_shot pasted)"
xdotool key --clearmodifiers ctrl+z
e2e_poll 30 e2e_not has "of a long paste" || e2e_fail "timed out waiting for the paste undone in the recovery copy"
has kept || e2e_fail "the text typed before the paste went with its undo"
xdotool key --clearmodifiers ctrl+y
e2e_poll 60 pasted || e2e_fail "timed out waiting for the paste redone in the recovery copy"
echo "screenshot: $(e2e_shot redone)"
xdotool key --clearmodifiers ctrl+z
e2e_poll 30 e2e_not has "of a long paste" || e2e_fail "timed out waiting for the paste undone again"

# The close box while the paste is read and built.
wmctrl -i -c "$w"
e2e_ended "$E2E_PID"
e2e_start_note
w=$(e2e_window "$E2E_PID" "Stikora")
e2e_focus "$w"
xdotool key --clearmodifiers ctrl+v
sleep 0.3
start=$(date +%s%N)
wmctrl -i -c "$w"
e2e_wait_ended "$E2E_PID" "$start" "its close box"
echo "ended after $E2E_ENDED_MS ms"
wait "$E2E_PID" 2>/dev/null || true
[[ -z $(copies) ]] || e2e_fail "a recovery copy was left after the close box"
