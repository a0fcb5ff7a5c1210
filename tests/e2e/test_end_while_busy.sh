#!/usr/bin/env bash
# A request to end (SIGTERM, as at the session's end) while the note's thread is held in the
# toolkit's layout, out of reach of its event loop: one word of 60,000 letters, each in its
# own colour, holds it for over 30 s. The watcher thread ends the note with the reopen entry for
# its file. How soon (about half a second) is measured in bench/; the bound here only keeps a
# hang from stalling the suite.
source "$(dirname "$0")/lib.sh"
[[ $E2E_WM == openbox ]] || { echo "skipped: runs under openbox only"; exit 0; }
e2e_start_x
note=$HOME/colours.not
{
  printf ';Stikora Sticky Notepad 1.73\r\nColours\r\n2505,1740,4095,2940,8454143,3\r\n#FALSE#\r\n#FALSE#\r\n#FALSE#\r\n#FALSE#,""\r\n17:30\r\n'
  awk 'BEGIN { printf "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}{\\colortbl;"
               for (i = 0; i < 60000; ++i) printf "\\red%d\\green%d\\blue%d;", i % 256, int(i / 256) % 256, 7
               printf "}\\f0\\fs20 "; for (i = 1; i <= 60000; ++i) printf "\\cf%d a", i; printf "}" }'
  printf '\r\n'
} >"$note"
e2e_start_note "$note"
sleep 2
[[ -n $(xdotool search --onlyvisible --pid "$E2E_PID" --name '^Colours$' 2>/dev/null) ]] &&
  echo "note: the note was shown within two seconds; the request may find it idle"
e2e_end_by_term "$E2E_PID"
grep -qF "$note" "$XDG_CONFIG_HOME/Quorvix/registry.txt" || e2e_fail "no reopen entry for the note"
echo "ended after $E2E_ENDED_MS ms"
