#!/usr/bin/env bash
# The About box from the note's Help menu: a centred fixed dialog with green links, whose
# version line shows and hides the revision.
source "$(dirname "$0")/lib.sh"
e2e_start_x
e2e_start_note "$E2E_FIXTURES/bold-word.not"
note=$(e2e_note_window "$E2E_PID" "Bold word")

# What the dialog has drawn is read from its own window, not from the screen: a compositing
# manager (mutter) under load can leave the screen showing an older frame for seconds.
dialog_image() { import -display "$DISPLAY" -window "$about" "$E2E_HOME/about.png" 2>/dev/null; }

# Right edge (exclusive) of what is drawn in the band x0..x1, y0..y1 of the dialog's client.
inked_right() {
  dialog_image
  convert "$E2E_HOME/about.png" -crop "$(($3 - $1))x$(($4 - $2))+$1+$2" +repage -trim \
    -format '%w %X' info: | awk '{ sub(/^\+/, "", $2); print $1 + $2 }'
}

e2e_menu "$E2E_PID" "$note" h a
about=$(e2e_window "$E2E_PID" "About Stikora32")
e2e_expect_eq "dialog type" DIALOG "$(e2e_window_type "$about")"
# A fixed frame: the window manager offers to neither maximise nor resize it.
actions=$(xprop -id "$about" _NET_WM_ALLOWED_ACTIONS)
[[ $actions != *MAXIMIZE* && $actions != *RESIZE* ]] || e2e_fail "not a fixed frame: $actions"
read -r ax ay < <(e2e_client_origin "$about")
e2e_expect_eq "client size" "340 256" \
  "$(xwininfo -id "$about" | awk '/Width:/{w=$2} /Height:/{h=$2} END{print w, h}')"
read -r left top width height < <(e2e_outer_geometry "$about")
centre="$((left + width / 2)) $((top + height / 2))"
[[ $centre == 6[34][0-9]" "51[0-4] ]] || e2e_fail "outer frame centred at $centre"

# The web link's underline is drawn in the link green (once the dialog has painted itself).
link_green() {
  dialog_image
  convert "$E2E_HOME/about.png" -crop "180x15+72+72" -unique-colors txt:- | grep -o '#008000'
}
e2e_until 10 "link green in the web link" link_green
echo "screenshot: $(e2e_shot about)"

# The version line's clicks: the revision appears right of it, then goes again.
before=$(inked_right 72 16 330 30)
xdotool mousemove $((ax + 90)) $((ay + 22)) click 1
revision_shown() { (($(inked_right 72 16 330 30) > before)) && echo yes || echo no; }
e2e_settles "revision shown" yes revision_shown
echo "screenshot: $(e2e_shot revision)"
sleep 0.6 # not a double click
xdotool mousemove $((ax + 90)) $((ay + 22)) click 1
e2e_settles "revision hidden" "$before" inked_right 72 16 330 30

xdotool windowactivate --sync "$about" key --clearmodifiers Return
e2e_gone "$about"

