#!/usr/bin/env bash
# In a GNOME session a note starts without the desktop's GTK theme, and its first file dialog
# is still the desktop's own: GTK's file chooser. The note's window has the program's icon,
# which it reads after its first frame.
source "$(dirname "$0")/lib.sh"
e2e_start_x
export XDG_CURRENT_DESKTOP=GNOME
unset QT_QPA_PLATFORMTHEME
e2e_start_note "$E2E_FIXTURES/groceries.not"
w=$(e2e_note_window "$E2E_PID" 'Groceries, "weekly" list')
e2e_until 5 "the note's icon" bash -c "xprop -id $w _NET_WM_ICON | grep -m1 'Icon (128 x 128)'"
if grep -q libgtk-3 "/proc/$E2E_PID/maps"; then
  e2e_fail "GTK was loaded before any dialog opened"
fi

e2e_keys "$w" ctrl+s
dialog=$(e2e_window "$E2E_PID" "Save Stikora As")
role=$(xprop -id "$dialog" WM_WINDOW_ROLE 2>/dev/null | sed 's/^[^=]*= //')
echo "screenshot: $(e2e_shot dialog)"
e2e_expect_eq "the Save As dialog's window role" '"GtkFileChooserDialog"' "$role"
xdotool key --clearmodifiers Escape
e2e_gone "$dialog"
