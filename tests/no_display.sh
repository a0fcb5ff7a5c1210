#!/usr/bin/env bash
# A note without a display it can use says so in one line and exits with status 1, before
# Qt would abort: no display at all, an X display that is not there, a Wayland socket that
# is not there, and Wayland asked for where only X is named.
set -uo pipefail
: "${STIKORA_BIN:?the stikora binary}"
runtime=$(mktemp -d)
trap 'rm -rf "$runtime"' EXIT
expected="Stikora needs a graphical session: no X11 or Wayland display found"
fail=0
while IFS='|' read -r what vars; do
  # shellcheck disable=SC2086
  err=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$runtime" \
    HOME="$runtime" $vars timeout 20 "$STIKORA_BIN" 2>&1 >/dev/null)
  rc=$?
  if [[ $rc -ne 1 || $err != "$expected" ]]; then
    echo "FAIL: $what: exit $rc, standard error '$err'" >&2
    fail=1
  fi
done <<'CASES'
no display|
an X display that is not there|DISPLAY=:987
a Wayland socket that is not there|WAYLAND_DISPLAY=wayland-987
Wayland asked for without a compositor|DISPLAY=:987 QT_QPA_PLATFORM=wayland
X asked for without an X display|WAYLAND_DISPLAY=wayland-987 QT_QPA_PLATFORM=xcb
CASES
exit $fail
