#!/usr/bin/env bash
# A request to end (SIGTERM, as at the session's end) while a long note is still being read
# ends the note, with the reopen entry for the file and no recovery copy: the note is what its
# file holds. How soon it ends (it waited for the whole read, seconds for 40 MB) is measured
# in bench/ (bench/README.md: SIGTERM into the read of a 99 MB note); the bound here only
# keeps a hang from stalling the suite.
source "$(dirname "$0")/lib.sh"
[[ $E2E_WM == openbox ]] || { echo "skipped: runs under openbox only"; exit 0; }
e2e_start_x
note=$HOME/long.not
{
  printf ';Stikora Sticky Notepad 1.73\r\nLong\r\n2505,1740,4095,2940,8454143,3\r\n#FALSE#\r\n#FALSE#\r\n#FALSE#\r\n#FALSE#,""\r\n17:30\r\n'
  printf '{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red200\\green0\\blue0;}\\f0\\fs20 '
  awk 'BEGIN { for (i = 0; i < 400000; ++i) printf "line %d of a long note, {\\b bold} and {\\cf1 red} words in it\\par\n", i }'
  printf '}\r\n'
} >"$note"
e2e_start_note "$note"
sleep 1
[[ -n $(xdotool search --onlyvisible --pid "$E2E_PID" --name '^Long$' 2>/dev/null) ]] &&
  echo "note: the note was read within a second; the request comes after the read"
e2e_end_by_term "$E2E_PID"
grep -qF "$note" "$XDG_CONFIG_HOME/Quorvix/registry.txt" || e2e_fail "no reopen entry for the note"
[[ -z $(ls "$HOME/.local/state/Stikora/recovery/"*.rec 2>/dev/null) ]] || e2e_fail "a recovery copy was left"
echo "ended after $E2E_ENDED_MS ms"
