#!/usr/bin/env bash
# A long paste of text from another program (Ctrl+V of 16 million characters from xclip)
# goes in as a document of its own, built on a worker thread while the window paints. A
# request to end (SIGTERM, as at the session's end) during it ends the note with its
# recovery copy of the text as it was before the paste, the last keys typed included. How
# soon it ends is measured in bench/; the bound here only keeps a hang from stalling the
# suite. Then the same paste, left to finish, is in the note.
source "$(dirname "$0")/lib.sh"
[[ $E2E_WM == openbox ]] || { echo "skipped: runs under openbox only"; exit 0; }
e2e_start_x
long=$E2E_HOME/long.txt
awk 'BEGIN { for (i = 0; i < 270000; ++i) printf "line %07d of a long paste from another program\n", i }' >"$long"
copy_with() { grep -ls -- "$1" "$XDG_STATE_HOME"/Stikora/recovery/*.rec; }

e2e_start_note
w=$(e2e_window "$E2E_PID" "Stikora")
e2e_focus "$w"
xdotool type --delay 20 "kept"
e2e_until 10 "the recovery copy of the typed text" copy_with kept
xclip -quiet -selection clipboard <"$long" >/dev/null 2>&1 &
E2E_PIDS+=($!)
e2e_until 10 "the long text offered" xclip -o -selection clipboard -t TARGETS
# Typed just before the paste: only the copy made at the end can hold it.
xdotool key --clearmodifiers L A T E ctrl+v
sleep 0.5
e2e_end_by_term "$E2E_PID"
echo "ended after $E2E_ENDED_MS ms"
# Gone from /proc before its files are closed: its instance lock too, which the next note
# would find still held.
wait "$E2E_PID" 2>/dev/null || true
copy=$(copy_with keptLATE) || e2e_fail "no recovery copy with the keys typed before the paste"
grep -q "of a long paste" "$copy" && echo "note: the paste was in before the request"
rm -f "$XDG_STATE_HOME"/Stikora/recovery/*

# Left to finish: the whole text in the note, the caret after it (a key typed goes there).
e2e_start_note
w=$(e2e_window "$E2E_PID" "Stikora")
e2e_focus "$w"
xdotool key --clearmodifiers ctrl+v
xdotool type --delay 20 "END"
pasted_and_typed() { copy=$(copy_with "0269999 of a long paste") && grep -l END "$copy"; }
e2e_until 60 "the paste and the key after it in the recovery copy" pasted_and_typed
echo "screenshot: $(e2e_shot pasted)"
