#!/usr/bin/env bash
# An alarm armed for the next minute through Properties > Others rings while the note is
# minimised: the caption loses the time and the note is restored (test_properties_alarm.sh
# covers an alarm that rings at once).
source "$(dirname "$0")/lib.sh"
e2e_start_x
e2e_start_note "$E2E_FIXTURES/groceries.not"
title='Groceries, "weekly" list'
w=$(e2e_note_window "$E2E_PID" "$title")

alarm=$(e2e_arm_alarm "$w" "$title")
e2e_alarm_restores "$w" "$title" "$alarm"
echo "screenshot: $(e2e_shot rang)"
