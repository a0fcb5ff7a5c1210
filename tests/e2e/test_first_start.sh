#!/usr/bin/env bash
# The first start in a fresh home associates the file type and says so once; the next
# start finds the association and shows only the note.
E2E_FIRST_START=1
source "$(dirname "$0")/lib.sh"
e2e_start_x
e2e_start_note
box=""
end=$((SECONDS + 10))
while [[ -z $box ]]; do
  ((SECONDS < end)) || e2e_fail "no association box"
  for w in $(xdotool search --all --onlyvisible --pid "$E2E_PID" --name '^Stikora$' 2>/dev/null); do
    [[ $(e2e_window_type "$w") == DIALOG ]] && box=$w
  done
  sleep 0.05
done
echo "screenshot: $(e2e_shot association)"
xdotool windowactivate --sync "$box" key --clearmodifiers Return
e2e_gone "$box"
grep -q 'Stikora.Note\\Shell\\Open\\Command' "$XDG_CONFIG_HOME/Quorvix/registry.txt" ||
  e2e_fail "the association was not stored"

first=$E2E_PID
e2e_start_note
w=$(e2e_window "$E2E_PID" "Another Stikora")
sleep 0.5 # a box would come up right after the note
for w in $(xdotool search --all --onlyvisible --pid "$E2E_PID" --name '.*' 2>/dev/null); do
  [[ $(e2e_window_type "$w") == DIALOG ]] && e2e_fail "the second start showed a box: $(xdotool getwindowname "$w")"
done
kill "$first"
