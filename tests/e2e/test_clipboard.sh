#!/usr/bin/env bash
# The clipboard between two notes: Copy of a bold word in one note and Paste into another
# keeps it bold, Copy offers only RTF, and plain text from another program pastes without
# formats.
source "$(dirname "$0")/lib.sh"
e2e_start_x
e2e_start_note "$E2E_FIXTURES/bold-word.not"
src_pid=$E2E_PID
src=$(e2e_note_window "$src_pid" "Bold word")
e2e_start_note "$E2E_FIXTURES/paste-target.not"
dst_pid=$E2E_PID
dst=$(e2e_note_window "$dst_pid" "Paste target")



clip_targets() { xclip -o -selection clipboard -t TARGETS 2>/dev/null | sort | tr '\n' ' '; }
clip_rtf() { xclip -o -selection clipboard -t text/rtf 2>/dev/null; }

# "a bold word": select "bold" and Copy it from the menu.
xdotool windowactivate --sync "$src" key --clearmodifiers ctrl+Home Right Right shift+Right shift+Right shift+Right shift+Right
e2e_menu "$src_pid" "$src" e c
e2e_settles "formats after Copy" "MULTIPLE SAVE_TARGETS TARGETS TIMESTAMP application/rtf text/rtf " clip_targets
rtf=$(clip_rtf)
[[ $rtf == *'\b bold'* && $rtf != *word* ]] || e2e_fail "copied RTF: $rtf"

# Paste at the end of "into: ", then read the whole target back through its own Copy.
xdotool windowactivate --sync "$dst" key --clearmodifiers ctrl+End
e2e_menu "$dst_pid" "$dst" e p
e2e_menu "$dst_pid" "$dst" e a
e2e_menu "$dst_pid" "$dst" e c
rtf=$(clip_rtf)
[[ $rtf == *'into: '*'\b bold'* ]] || e2e_fail "pasted note's RTF: $rtf"
echo "screenshot: $(e2e_shot bold-pasted)"

# Plain text of another program replaces the selection, without formats of its own.
printf 'plain words' | xclip -quiet -selection clipboard >/dev/null 2>&1 &
E2E_PIDS+=($!)
e2e_settles "plain text offered" "TARGETS UTF8_STRING " clip_targets
e2e_menu "$dst_pid" "$dst" e p
e2e_menu "$dst_pid" "$dst" e a
e2e_menu "$dst_pid" "$dst" e c
rtf=$(clip_rtf)
[[ $rtf == *'plain words'* && $rtf != *'\b'[^a-z]* ]] || e2e_fail "plain paste's RTF: $rtf"
echo "screenshot: $(e2e_shot plain-pasted)"
