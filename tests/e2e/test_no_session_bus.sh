#!/usr/bin/env bash
# A note on a display without a session bus starts none (the D-Bus library's autolaunch, here
# a dbus-launch of the test's own that records being asked), and the programs it starts get
# the environment the note was given.
source "$(dirname "$0")/lib.sh"
e2e_start_x
unset DBUS_SESSION_BUS_ADDRESS AT_SPI_BUS_ADDRESS NO_AT_BRIDGE
mkdir -p "$E2E_HOME/bin"
printf '#!/bin/sh\necho "$@" >>"%s"\nexit 1\n' "$E2E_HOME/autolaunched" >"$E2E_HOME/bin/dbus-launch"
printf '#!/bin/sh\nenv >"%s.part" && mv "%s.part" "%s"\n' "$E2E_HOME/env" "$E2E_HOME/env" \
  "$E2E_HOME/env" >"$E2E_HOME/bin/xdg-open"
chmod +x "$E2E_HOME/bin/dbus-launch" "$E2E_HOME/bin/xdg-open"
PATH=$E2E_HOME/bin:$PATH e2e_start_note "$E2E_FIXTURES/groceries.not"
w=$(e2e_note_window "$E2E_PID" 'Groceries, "weekly" list')

e2e_menu "$E2E_PID" "$w" h u # the user's guide, opened by the test's xdg-open
e2e_until 10 "the opener" cat "$E2E_HOME/env"
if grep '^DBUS_SESSION_BUS_ADDRESS=' "$E2E_HOME/env"; then
  e2e_fail "the started program was given a session bus address the note was not"
fi
[[ ! -e $E2E_HOME/autolaunched ]] || e2e_fail "a session bus was started: $(cat "$E2E_HOME/autolaunched")"
