#!/usr/bin/env bash
# On a dark desktop theme (GTK's Adwaita dark through Qt's GTK platform theme) a note's
# default text is black on its colour, in the note and in the Properties sample; the dialog
# itself keeps the desktop's dark palette.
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
xdotool key --clearmodifiers Return
e2e_gone "$dialog"
