#!/usr/bin/env bash
# An alarm armed for the next minute through Properties > Others rings while the note is
# minimised: the caption loses the time and the note is restored (test_properties_alarm.sh
# covers an alarm that rings at once).
source "$(dirname "$0")/lib.sh"
e2e_start_x
e2e_start_note "$E2E_FIXTURES/groceries.not"
title='Groceries, "weekly" list'
w=$(e2e_note_window "$E2E_PID" "$title")

# Far enough from the end of a minute that the next one is still ahead after the dialog.
while (($(date +%-S) > 50)); do sleep 1; done
alarm=$(date -d '+1 minute' +%H:%M)

e2e_menu "$E2E_PID" "$w" r
dialog=$(e2e_window "$E2E_PID" "Note Properties")
sleep 0.3 # the tab strip has the focus once the dialog is up
# Keys a little apart: each one changes the panel the next one goes to.
e2e_keys "$dialog" --delay 150 Right Right
sleep 0.3
xdotool key --clearmodifiers alt+m
sleep 0.2
xdotool key --delay 100 --clearmodifiers Tab
xdotool type --delay 50 "${alarm%:*}"
xdotool key --delay 100 --clearmodifiers Tab
xdotool type --delay 50 "${alarm#*:}"
echo "screenshot: $(e2e_shot properties)"
xdotool key --clearmodifiers Return
e2e_gone "$dialog"
e2e_settles "caption with the alarm" "$title ($alarm)" xdotool getwindowname "$w"

xdotool windowminimize --sync "$w"
end=$((SECONDS + 75))
until [[ $(xdotool getwindowname "$w") == "$title" ]]; do
  ((SECONDS < end)) || e2e_fail "the alarm did not go off at $alarm"
  sleep 0.2
done
e2e_until 5 "the note restored" bash -c "xwininfo -id $w | grep IsViewable"
echo "screenshot: $(e2e_shot rang)"
