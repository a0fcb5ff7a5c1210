#!/usr/bin/env bash
# A note under a nested Wayland compositor (mutter, in a window on the private Xvfb).
# Through XWayland: the note opens at its stored place, is in the above layer once active,
# and its alarm restores it from minimised. Natively (Qt's Wayland platform): what Save As
# writes keeps the place the note was loaded with, which the compositor never tells.
# Skips (exit 0 with the reason) where mutter, XWayland or Qt's Wayland plugin are missing or
# the compositor cannot start.
E2E_WM=none
source "$(dirname "$0")/lib.sh"
E2E_NAME=mutter-wayland
skip() {
  echo "SKIPPED: $*"
  exit 0
}
command -v mutter >/dev/null || skip "no mutter (Debian package mutter)"
command -v Xwayland >/dev/null || skip "no Xwayland (Debian package xwayland)"
e2e_start_x
host=$DISPLAY

# mutter reads its settings and names itself over a session bus: one of its own.
e2e_start_bus
export DBUS_SESSION_BUS_ADDRESS=$E2E_BUS
log=$E2E_ARTIFACTS/$E2E_NAME-mutter.log
MUTTER_DEBUG_DUMMY_MODE_SPECS=1280x1024 mutter --nested --wayland >"$log" 2>&1 &
E2E_PIDS+=($!)
mutter_pid=$!
xwayland() { grep -o 'Using public X11 display :[0-9]*' "$log" | grep -o ':[0-9]*$'; }
compositor_up() { [[ -n $(xwayland) && -S $XDG_RUNTIME_DIR/wayland-0 ]] || ! kill -0 "$mutter_pid" 2>/dev/null; }
e2e_poll 30 compositor_up || skip "mutter gave no XWayland display in 30 s"
kill -0 "$mutter_pid" 2>/dev/null || skip "mutter did not start: $(tail -3 "$log" | tr '\n' ' ')"
export DISPLAY=$(xwayland) WAYLAND_DISPLAY=wayland-0
# XWayland takes clients with the key mutter made for it.
auth=$(ls "$XDG_RUNTIME_DIR"/.mutter-Xwaylandauth.* 2>/dev/null | head -1)
[[ -n $auth ]] && export XAUTHORITY=$auth
unset QT_QPA_PLATFORM
# XWayland is ready once it answers.
e2e_until 15 "XWayland" xprop -root _NET_SUPPORTING_WM_CHECK

# Through XWayland (chosen by the note itself: DISPLAY and WAYLAND_DISPLAY are both set).
e2e_start_note "$E2E_FIXTURES/on-top.not"
w=$(e2e_note_window "$E2E_PID" "On top")
e2e_settles "outer geometry from the file" "200 100 300 200" e2e_outer_geometry "$w"
xdotool windowactivate --sync "$w" 2>/dev/null || true
above() { e2e_wm_state "$w" | grep -o ABOVE; }
e2e_settles "the note in the above layer" ABOVE above
shot=$(DISPLAY=$host e2e_shot xwayland) && echo "screenshot: $shot"

title="On top"
alarm=$(e2e_arm_alarm "$w" "$title")
e2e_alarm_restores "$w" "$title" "$alarm"
kill "$E2E_PID"

# Natively: the loaded place is what Save As writes, byte for byte.
[[ -n $(ls /usr/lib/*/qt6/plugins/platforms/libqwayland-*.so 2>/dev/null) ]] ||
  skip "no Qt Wayland plugin (Debian package qt6-wayland)"
out=$E2E_HOME/native.not
# Under the sanitizer build the leak check stays off for this one helper: Qt's Wayland
# plugin and libwayland-client keep allocations until the process ends (unloaded
# plugin, so no library name a suppression could match).
platform=$(env -u DISPLAY QT_QPA_PLATFORM=wayland \
  ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" timeout 60 "$SAVE_AFTER_SHOW" \
  "$E2E_FIXTURES/groceries.not" "$out" 2>>"$log") || e2e_fail "the native note did not show"
e2e_expect_eq "platform" wayland "$platform"
if ! cmp "$E2E_FIXTURES/groceries.not" "$out"; then
  diff <(head -3 "$E2E_FIXTURES/groceries.not") <(head -3 "$out") >&2
  e2e_fail "the note shown natively wrote another geometry than it was loaded with"
fi

# mutter leaves the lock files of its X displays behind when it is ended: those are removed.
kill "$mutter_pid"
wait "$mutter_pid" 2>/dev/null || true
for lock in /tmp/.X*-lock; do
  [[ $(tr -d ' ' <"$lock" 2>/dev/null) == "$mutter_pid" ]] && rm -f "$lock"
done
exit 0
