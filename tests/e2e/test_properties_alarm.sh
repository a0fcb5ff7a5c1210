#!/usr/bin/env bash
# The popup menu opens the Properties dialog; on the Others tab a title is typed and the
# alarm box checked. An hour "2x" is refused with a message and the dialog stays; the
# current hour and minute typed without leading zeros ("9" and "5" at 09:05) give the
# caption "title (hh:mm)", and about a second later the alarm rings and the caption is
# "title".
source "$(dirname "$0")/lib.sh"
e2e_start_x
# The fields show the minute of loading; start early in a minute so that OK comes in it.
second=$(date +%-S)
if ((second > 45)); then sleep $((61 - second)); fi
e2e_start_note
w=$(e2e_note_window "$E2E_PID" Stikora)
read -r cx cy < <(e2e_client_origin "$w")

# Right click, then the item's access key; once more if the first click came too early.
dialog=
for attempt in 1 2 3; do
  xdotool mousemove $((cx + 100)) $((cy + 60)) click 3
  sleep 0.5
  xdotool key r
  for _ in $(seq 40); do
    dialog=$(xdotool search --onlyvisible --name '^Note Properties$' 2>/dev/null | head -1 || true)
    [[ -n $dialog ]] && break 2
    sleep 0.05
  done
  xdotool key Escape
done
[[ -n $dialog ]] || e2e_fail "the Properties dialog did not open from the popup menu"
sleep 0.3
echo "screenshot: $(e2e_shot appearance)"
# The focus starts on the tab strip.
xdotool key Right
sleep 0.3
echo "screenshot: $(e2e_shot size)"
xdotool key Right
sleep 0.2
xdotool key alt+t
sleep 0.2
xdotool type --delay 30 Dentist
sleep 0.2
xdotool key alt+m
sleep 0.3
echo "screenshot: $(e2e_shot others)"
# Tab selects the hour field's text.
xdotool key Tab
xdotool type --delay 30 2x
xdotool key Return
box=
for _ in $(seq 100); do
  for b in $(xdotool search --onlyvisible --name '^Note Properties$' 2>/dev/null); do
    [[ $b != "$dialog" ]] && box=$b
  done
  [[ -n $box ]] && break
  sleep 0.05
done
[[ -n $box ]] || e2e_fail "no message for the hour 2x"
echo "screenshot: $(e2e_shot refused)"
xdotool key Return
e2e_gone "$box"
xwininfo -id "$dialog" | grep -q IsViewable || e2e_fail "the dialog closed on a refused hour"
# The refused field has the focus with its text selected.
xdotool type --delay 30 "$(date +%-H)"
xdotool key Tab
xdotool type --delay 30 "$(date +%-M)"
# Every caption the note takes from here on, so that the armed caption, which lasts about a
# second, is seen however slowly this machine polls.
xprop -id "$w" -spy _NET_WM_NAME >"$E2E_HOME/captions.log" 2>/dev/null &
E2E_PIDS+=($!)
sleep 0.2
xdotool key Return

armed() { grep -E '= "Dentist \([0-2][0-9]:[0-5][0-9]\)"$' "$E2E_HOME/captions.log"; }
e2e_until 15 "the caption with the alarm time" armed
echo "armed: $(armed | tail -1)"
e2e_settles "the caption once the alarm rang" Dentist xdotool getwindowname "$w"
echo "rang: $(xdotool getwindowname "$w")"
