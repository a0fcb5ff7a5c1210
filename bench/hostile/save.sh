#!/usr/bin/env bash
# Save As onto existing files, through the real dialog. Run inside a private mount namespace.
source "$(dirname "$0")/../../tests/e2e/lib.sh"
label=$1
set +e
e2e_start_x
notes=$E2E_HOME/notes; mkdir -p "$notes"
save_as() { # pid note-window target
  local p=$1 w=$2 out=$3 d
  e2e_keys "$w" ctrl+s
  d=$(e2e_window "$p" "Save Stikora As")
  sleep 0.3; xdotool windowactivate --sync "$d" 2>/dev/null; xdotool key --clearmodifiers ctrl+a; xdotool type --delay 2 "$out"; xdotool key --clearmodifiers Return
  sleep 0.7
  # The dialog asks before replacing a file: yes.
  for c in $(xdotool search --all --onlyvisible --pid "$p" --name '.*' 2>/dev/null); do
    [[ $(xdotool getwindowname $c) == "Save Stikora As" && $c != "$d" ]] && { xdotool windowactivate --sync $c; xdotool key --clearmodifiers alt+y; }
  done
  sleep 1
}
message_of() { # pid -> the text of a Stikora32 box, answered
  local c
  for c in $(xdotool search --all --onlyvisible --pid "$1" --name '.*' 2>/dev/null); do
    if [[ $(xdotool getwindowname $c) == Stikora32 ]]; then echo "message box: $(e2e_shot "$label-$2")"; xdotool windowactivate --sync $c key --clearmodifiers Return; return; fi
  done
  echo "no message"
}
run_case() { # name target
  "$STIKORA_BIN" "$(dirname "$0")/../../tests/e2e/fixtures/groceries.not" > /dev/null 2>&1 & local p=$!; E2E_PIDS+=($p)
  local w; w=$(e2e_note_window "$p" 'Groceries, "weekly" list')
  save_as $p "$w" "$2"
  echo "$1: $(message_of $p $1); $(stat -c 'owner %u:%g mode %a size %s' "$2"); content is the note: $(head -c 28 "$2" | grep -q 'Stikora Sticky' && echo yes || echo no)"
  kill $p; wait $p 2>/dev/null
}
long=$notes/$(printf 'n%.0s' $(seq 247)).not # 251 bytes
echo old > "$long"
run_case "R10 name of $(basename "$long" | wc -c | awk '{print $1-1}') bytes" "$long"
echo old > "$notes/theirs.not"; chown 65534:65534 "$notes/theirs.not"; chmod 600 "$notes/theirs.not"
run_case "R11 root saves a 0600 note of uid 65534" "$notes/theirs.not"
mkdir -p "$notes/ro"; echo "old content" > "$notes/ro/note.not"
mount --bind "$notes/ro" "$notes/ro"; mount -o remount,bind,ro "$notes/ro"
mount --bind "$notes/ro/note.not" "$notes/ro/note.not"; mount -o remount,bind,rw "$notes/ro/note.not"
run_case "R12 writable note in a read-only folder" "$notes/ro/note.not"
echo "   folder now: $(ls -A "$notes/ro" | tr '\n' ' '); kept copies left: $(ls -A $XDG_DATA_HOME/Stikora/kept 2>/dev/null | wc -l)"
umount "$notes/ro/note.not"; umount "$notes/ro"
exit 0
