#!/usr/bin/env bash
# Notes started while the window manager starts (a logon, with the notes of the last session
# reopened) come up: openbox, adopting the windows mapped before it, withdrew now and then
# one that mapped meanwhile, which stayed unmapped for good. Twenty fresh displays, each with
# the manager and two notes started at once.
source "$(dirname "$0")/lib.sh"
[[ $E2E_WM == openbox ]] || { echo "skipped: runs under openbox only"; exit 0; }
e2e_start_x
for round in $(seq 20); do
  fifo=$E2E_HOME/displayfd.$round
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$fifo" >/dev/null 2>&1 &
  E2E_PIDS+=($!)
  read -r -t 10 n <"$fifo" || e2e_fail "Xvfb did not start"
  export DISPLAY=":$n"
  e2e_until 10 "Xvfb to take clients" xwininfo -root
  openbox >/dev/null 2>&1 &
  E2E_PIDS+=($!)
  e2e_start_note
  first=$E2E_PID
  e2e_start_note
  # Titled "Stikora" or, after the first, "Another Stikora".
  for pid in "$first" "$E2E_PID"; do
    e2e_until 15 "round $round: a window of note $pid" \
      xdotool search --onlyvisible --pid "$pid" --name '^(Another )?Stikora$'
  done
done
echo "screenshot: $(e2e_shot ok)"
