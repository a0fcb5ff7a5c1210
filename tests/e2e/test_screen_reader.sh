#!/usr/bin/env bash
# A note as a screen reader finds it, over the desktop's accessibility bus: a note started
# while no reader runs is there once a reader starts; the note, its popup menu, the Properties
# dialog, the About box, the font dialog and the message boxes name every control in the user's
# words (never by the program's own names), fields by their labels and whole, and the focus goes
# where a reader expects: through the six sizes in order, on a box or option in its new state
# after its access key, back in Properties after the sound dialog, whose boxes are read by
# their labels. Menu items carry their
# shortcuts as a reader speaks them, and the alarm going off is announced.
source "$(dirname "$0")/lib.sh"
e2e_start_x
e2e_start_atspi
cp "$(dirname "$0")/../data/props/beep.wav" "$E2E_HOME/beep.wav"
e2e_start_note "$E2E_FIXTURES/bold-word.not"
note=$(e2e_note_window "$E2E_PID" "Bold word")
e2e_screen_reader true
e2e_atspi wait-app Stikora 15 || e2e_fail "the note is not on the accessibility desktop once a reader runs"

focus=$E2E_HOME/focus.log
/usr/bin/python3 "$(dirname "$0")/atspi.py" listen "$focus" &
E2E_PIDS+=($!)
e2e_until 15 "the focus listener" grep -s listening "$focus"
focused() { tail -n 1 "$focus"; }
# e2e_focus_on PATTERN: waits until the last object that took the focus matches PATTERN.
e2e_focus_on() {
  e2e_poll 15 focused_on "$1" || { cat "$focus" >&2; e2e_fail "the focus went to: $(focused) (expected $1)"; }
}
focused_on() { [[ $(focused) == $1 && $(focused) != *"not among its parent's children"* ]]; }

echo "== the note"
e2e_atspi check-note Stikora "Bold word" || e2e_fail "the note window"

echo "== Ctrl+B on a selection: its attributes changed, its text did not"
text=$E2E_HOME/text.log
/usr/bin/python3 "$(dirname "$0")/atspi.py" listen-text "$text" &
E2E_PIDS+=($!)
e2e_until 15 "the text listener" grep -s listening "$text"
e2e_keys "$note" ctrl+Home shift+Right shift+Right ctrl+b # "a " of "a bold word"
e2e_until 15 "the attributes-changed event" grep -s "text-attributes-changed of text" "$text"
sleep 0.5 # anything the toolkit would send after it
! grep "object:text-changed" "$text" || e2e_fail "the format change was told as changed text"

echo "== the popup menu, opened with Shift+F10"
xdotool mousemove 1 1 # the keyboard alone, as a reader's user goes
e2e_keys "$note" shift+F10
e2e_until 15 "the popup menu" e2e_popup_of "$E2E_PID"
e2e_focus_on "popup menu 'Menu'*" # heard as it opens, before an item is chosen
xdotool key --clearmodifiers Down
e2e_focus_on "menu item 'Properties...'*"
xdotool key --clearmodifiers Down
e2e_focus_on "menu 'Note'*" # a submenu's item is a menu
xdotool key --clearmodifiers Right
e2e_focus_on "menu item 'Another'*keys n;;<Control>n*"
xdotool key --clearmodifiers Down Down Down Down Down
e2e_focus_on "check menu item 'Hide Hotkeys' *actions Toggle*"
xdotool key --clearmodifiers Escape Escape
e2e_poll 5 e2e_not e2e_prints e2e_popup_of "$E2E_PID" || true
sed -n '/menu/p' "$focus"

echo "== the Properties dialog"
e2e_menu "$E2E_PID" "$note" r
props=$(e2e_window "$E2E_PID" "Note Properties")
e2e_atspi check-properties Stikora || e2e_fail "the Properties dialog"
# Each tab is selected in turn; Tab into the size options lands on the selected one.
xdotool windowactivate --sync "$props"
e2e_focus_on "page tab 'Appearance' *selected*"
xdotool key --clearmodifiers Right
e2e_focus_on "page tab 'Size' *selected*"
xdotool key --clearmodifiers Tab
e2e_focus_on "radio button 'Medium' [[]checked*" # the note's preset
# Down walks the six in their order (they stand in two columns) and chooses each.
for size in Large Maximised Minimised Tiny Small Medium; do
  xdotool key --clearmodifiers Down
  e2e_focus_on "radio button '$size' [[]checked*"
done
# An access key is heard in the state it gives.
xdotool key --clearmodifiers alt+s
e2e_focus_on "radio button 'Small' [[]checked*"
xdotool key --clearmodifiers shift+Tab Right
e2e_focus_on "page tab 'Others' *selected*"
xdotool key --clearmodifiers Tab
e2e_focus_on "text 'Title:'*"
e2e_atspi check-fields Stikora "Note Properties" || e2e_fail "the fields of the Others panel"
xdotool key --clearmodifiers alt+o
e2e_focus_on "check box 'Always On Top' [[]checked*"
# A sound chosen in its dialog: the focus is back in Properties, on the box that asked.
xdotool key --clearmodifiers alt+w
sound=$(e2e_window "$E2E_PID" "Select Alarm Sound")
e2e_focus_on "text 'File name:'*"
e2e_atspi check-file-dialog Stikora "Select Alarm Sound" || e2e_fail "the sound dialog's labels"
e2e_focus "$sound"
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 5 "$E2E_HOME/beep.wav"
xdotool key --clearmodifiers Return
e2e_gone "$sound"
e2e_focus_on "check box 'Wave' *| in panel 'Others'"
# The font dialog from the Appearance panel: named throughout, and Enter confirms it.
xdotool key --clearmodifiers --delay 100 shift+Tab shift+Tab shift+Tab shift+Tab
e2e_focus_on "page tab 'Others' *selected*"
xdotool key --clearmodifiers Left Left
e2e_focus_on "page tab 'Appearance' *selected*"
xdotool key --clearmodifiers alt+t
font=$(e2e_window "$E2E_PID" "Font")
e2e_atspi check-font Stikora || e2e_fail "the font dialog"
xdotool windowactivate --sync "$font" key --clearmodifiers Return
e2e_gone "$font"
xdotool windowactivate --sync "$props" key --clearmodifiers alt+F4
e2e_gone "$props"

echo "== the About box"
e2e_menu "$E2E_PID" "$note" h a
about=$(e2e_window "$E2E_PID" "About Stikora32")
e2e_atspi check-about Stikora || e2e_fail "the About box"
xdotool windowactivate --sync "$about" key --clearmodifiers Tab
e2e_focus_on "link *"
xdotool key --clearmodifiers shift+Tab
e2e_focus_on "push button 'OK'*"
xdotool key --clearmodifiers Return
e2e_gone "$about"

echo "== Nothing to save!"
e2e_keys "$note" ctrl+k ctrl+s
box=$(e2e_window "$E2E_PID" "Stikora32")
e2e_atspi check-dialog Stikora "Stikora32" || e2e_fail "the message box"
xdotool windowactivate --sync "$box" key --clearmodifiers Return
e2e_gone "$box"

echo "== the Load Error box"
e2e_start_note "$E2E_FIXTURES/damaged.not"
box=$(e2e_window "$E2E_PID" "Load Error")
e2e_atspi check-dialog Stikora "Load Error" | tee "$E2E_HOME/load-error.txt"
grep -q "image 'Error'" "$E2E_HOME/load-error.txt" || e2e_fail "the error icon is not described"

echo "== the alarm going off is announced"
xdotool windowactivate --sync "$box" key --clearmodifiers Return 2>/dev/null || true
e2e_gone "$box"
# The first note, blanked above, armed for the minute the fields show (still the minute when
# it is confirmed).
e2e_poll 15 e2e_second_at_most 50
props=$(e2e_open_properties "$note")
alarm=$(date +%H:%M)
e2e_focus "$props"
xdotool key --clearmodifiers --delay 150 Right Right
e2e_button_key m
xdotool key --clearmodifiers Return
e2e_gone "$props"
e2e_until 15 "the alarm's announcement" grep -F "notification 'Alarm: Stikora, $alarm'" "$focus"
