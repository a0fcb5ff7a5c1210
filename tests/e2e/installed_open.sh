#!/usr/bin/env bash
# The installed program as a desktop without a desktop environment starts it. Its first start
# finds the system's desktop entry and MIME type for itself: it writes no copies for the user,
# and the copy that a build-tree run since deleted left goes. xdg-mime names the installed
# entry for note files (and the type for a note file, its extension or its first line), and
# `gio open` and `xdg-open` of a note file start the installed note showing it. Run by scripts/test-package.sh with the package installed
# (STIKORA_BIN=/usr/bin/stikora).
E2E_FIRST_START=1
source "$(dirname "$0")/lib.sh"
e2e_start_x
unset XDG_CURRENT_DESKTOP XDG_SESSION_DESKTOP DESKTOP_SESSION KDE_FULL_SESSION GNOME_DESKTOP_SESSION_ID
id=example.stikora.Stikora
user_entry=$XDG_DATA_HOME/applications/$id.desktop
mkdir -p "$XDG_DATA_HOME/applications"
printf '[Desktop Entry]\nType=Application\nName=Stikora\nExec="/gone/build/app/stikora" %%f\nMimeType=application/x-stikora-note;\n' \
  >"$user_entry"

e2e_start_note
box=$(e2e_association_box "$E2E_PID")
xdotool windowactivate --sync "$box" key --clearmodifiers Return
e2e_gone "$box"
stale_gone() { [[ -e $user_entry ]] || echo gone; }
e2e_until 10 "the user's stale desktop entry to go" stale_gone
for copy in mime/packages/$id.xml icons/hicolor/scalable/apps/$id.svg applications/stikora.desktop; do
  [[ ! -e $XDG_DATA_HOME/$copy ]] || e2e_fail "a copy for the user: $copy"
done
kill "$E2E_PID"
e2e_ended "$E2E_PID"

note=$E2E_HOME/groceries.not
cp "$E2E_FIXTURES/groceries.not" "$note"
e2e_expect_eq "the type of a note file" application/x-stikora-note "$(xdg-mime query filetype "$note")"
# A new note's line 8 is five zero bytes, which make `file` call the file binary data: the
# note type's magic still tells a note without its extension.
bare=$E2E_HOME/new-note
sed '8s/.*/\x00\x00\x00\x00\x00\r/' "$note" >"$bare"
e2e_expect_eq "the type of a new note without extension" application/x-stikora-note \
  "$(xdg-mime query filetype "$bare")"
e2e_expect_eq "its type for gio" "standard::content-type: application/x-stikora-note" \
  "$(gio info -a standard::content-type "$bare" | sed -n 's/^ *//; /content-type/p')"
e2e_expect_eq "the default for note files" "$id.desktop" \
  "$(xdg-mime query default application/x-stikora-note)"

# A note started by the desktop's opener: the installed program, showing the file.
opened_by() { # opened_by WHAT COMMAND...
  local what=$1 w pid
  shift
  "$@" >"$E2E_ARTIFACTS/$E2E_NAME-$what.log" 2>&1 &
  E2E_PIDS+=($!)
  w=$(e2e_any_window 'Groceries, "weekly" list')
  pid=$(xdotool getwindowpid "$w")
  E2E_PIDS+=("$pid")
  e2e_expect_eq "the program $what started" "$STIKORA_BIN" "$(readlink "/proc/$pid/exe")"
  echo "screenshot: $(e2e_shot "$what")"
  kill "$pid"
  e2e_gone "$w"
}
opened_by gio-open gio open "$note"
opened_by xdg-open xdg-open "$note"
