#!/usr/bin/env bash
# On a dark desktop theme (GTK's Adwaita dark through Qt's GTK platform theme) a note's
# default text is black on its colour, in the note and in the Properties sample; the dialog
# itself keeps the desktop's dark palette. In a GNOME session as a real desktop starts it (no
# theme named in QT_QPA_PLATFORMTHEME), where the note starts without the desktop's theme and
# brings it in with its first dialog, Properties and a message box are dark as well. Under the
# GTK theme (where Enter would press the focused option) Enter on a size option confirms
# Properties.
source "$(dirname "$0")/lib.sh"
e2e_start_x
export XDG_CURRENT_DESKTOP=GNOME GTK_THEME=Adwaita:dark QT_QPA_PLATFORMTHEME=gtk3
e2e_start_note "$E2E_FIXTURES/groceries.not"
w=$(e2e_note_window "$E2E_PID" 'Groceries, "weekly" list')
read -r cx cy < <(e2e_client_origin "$w")

# The darkest pixel of a region of the screen, 0 (black) to 255: "X Y WIDTH HEIGHT".
darkest() {
  import -display "$DISPLAY" -window root "$E2E_HOME/dark.png" 2>/dev/null
  convert "$E2E_HOME/dark.png" -crop "$3x$4+$1+$2" -colorspace Gray -depth 8 -format '%[fx:int(255*minima)]' info:
}
dark_text() { (($(darkest "$@") < 60)) && echo dark; }
# "Milk" at the top left of the note.
e2e_until 10 "dark text in the note" dark_text $((cx + 2)) $((cy + 2)) 40 14
echo "screenshot: $(e2e_shot note)"

dialog=$(e2e_open_properties "$w")
read -r dx dy < <(e2e_client_origin "$dialog")
# "Sample" at the top left of the sample field on the Appearance tab; the dialog around it
# stays dark.
e2e_until 10 "dark text in the Properties sample" dark_text $((dx + 18)) $((dy + 43)) 40 12
light() { (($(darkest "$@") > 128)) && echo light; }
e2e_until 10 "the sample field itself" light $((dx + 30)) $((dy + 70)) 20 10
dark_dialog() { convert "$E2E_HOME/dark.png" -crop "4x4+$((dx + 4))+$((dy + 90))" -colorspace Gray \
  -depth 8 -format '%[fx:int(255*maxima)]' info: | awk '$1 < 100 {print "dark"}'; }
e2e_until 10 "the dialog in the desktop's dark palette" dark_dialog
echo "screenshot: $(e2e_shot properties)"
# Enter on a size option is the dialog's OK: Tiny is applied. The keys go to the dialog
# once it has the focus (the screenshots above are no sign that it has).
e2e_focus "$dialog"
xdotool key --clearmodifiers Right
e2e_button_key t
xdotool key --clearmodifiers Return
e2e_gone "$dialog"
e2e_settles "the note at Tiny after Enter" "200 100 427 341" e2e_outer_geometry "$w"

echo "== a GNOME session without a theme named"
unset QT_QPA_PLATFORMTHEME
e2e_start_note "$E2E_FIXTURES/bold-word.not"
w=$(e2e_note_window "$E2E_PID" "Bold word")
dialog=$(e2e_open_properties "$w")
read -r dx dy < <(e2e_client_origin "$dialog")
# Dark when the lightest pixel of the 4 x 4 square at X Y of the screen is.
dark_at() {
  import -display "$DISPLAY" -window root "$E2E_HOME/dark.png" 2>/dev/null
  convert "$E2E_HOME/dark.png" -crop "4x4+$1+$2" -colorspace Gray -depth 8 \
    -format '%[fx:int(255*maxima)]' info: | awk '$1 < 100 {print "dark"}'
}
e2e_until 10 "Properties in the desktop's dark palette" dark_at $((dx + 4)) $((dy + 90))
echo "screenshot: $(e2e_shot gnome-properties)"
xdotool windowactivate --sync "$dialog" key --clearmodifiers alt+F4
e2e_gone "$dialog"
e2e_keys "$w" ctrl+k ctrl+s
box=$(e2e_window "$E2E_PID" "Stikora32")
read -r dx dy < <(e2e_client_origin "$box")
e2e_until 10 "the message box in the desktop's dark palette" dark_at $((dx + 4)) $((dy + 4))
echo "screenshot: $(e2e_shot gnome-message-box)"
xdotool windowactivate --sync "$box" key --clearmodifiers Return
e2e_gone "$box"
