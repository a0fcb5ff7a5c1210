#!/usr/bin/env bash
# The popup menu opens the Properties dialog; on the Others tab a title is typed and the
# alarm box checked. An hour "2x" is refused with a message and the dialog stays; the
# current hour and minute typed without leading zeros ("9" and "5" at 09:05) give the
# caption "title (hh:mm)", and about a second later the alarm rings and the caption is
# "title".
source "$(dirname "$0")/lib.sh"
e2e_start_x
# The fields show the minute of loading; start early in a minute so that OK comes in it.
e2e_poll 20 e2e_second_at_most 45
e2e_start_note
w=$(e2e_note_window "$E2E_PID" Stikora)
dialog=$(e2e_open_properties "$w")
# The dialog takes the keys in turn once it has the focus, which starts on the tab strip.
e2e_focus "$dialog"
echo "screenshot: $(e2e_shot appearance)"
xdotool key Right
echo "screenshot: $(e2e_shot size)"
xdotool key Right alt+t
xdotool type --delay 30 Dentist
e2e_button_key m
echo "screenshot: $(e2e_shot others)"
# Tab selects the hour field's text.
xdotool key Tab
xdotool type --delay 30 2x
xdotool key Return
message() { # the message box, titled as the dialog
  local b
  for b in $(xdotool search --onlyvisible --name '^Note Properties$' 2>/dev/null); do
    [[ $b != "$dialog" ]] && echo "$b" && return 0
  done
  return 1
}
box=$(e2e_poll 5 message) || e2e_fail "no message for the hour 2x"
echo "screenshot: $(e2e_shot refused)"
e2e_poll 10 e2e_has_focus "$box" || e2e_fail "the message did not take the focus"
xdotool key Return
e2e_gone "$box"
xwininfo -id "$dialog" | grep -q IsViewable || e2e_fail "the dialog closed on a refused hour"
# The refused field has the focus with its text selected, once the dialog has it back.
e2e_poll 10 e2e_has_focus "$dialog" || e2e_fail "the dialog did not take the focus back"
xdotool type --delay 30 "$(date +%-H)"
xdotool key Tab
xdotool type --delay 30 "$(date +%-M)"
# Every caption the note takes from here on, so that the armed caption, which lasts about a
# second, is seen however slowly this machine polls.
xprop -id "$w" -spy _NET_WM_NAME >"$E2E_HOME/captions.log" 2>/dev/null &
E2E_PIDS+=($!)
e2e_until 5 "the caption watch to begin" cat "$E2E_HOME/captions.log" # it prints the caption first
xdotool key Return

armed() { grep -E '= "Dentist \([0-2][0-9]:[0-5][0-9]\)"$' "$E2E_HOME/captions.log"; }
e2e_until 15 "the caption with the alarm time" armed
echo "armed: $(armed | tail -1)"
e2e_settles "the caption once the alarm rang" Dentist xdotool getwindowname "$w"
echo "rang: $(xdotool getwindowname "$w")"
