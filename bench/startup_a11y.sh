#!/usr/bin/env bash
# Start-up with the desktop's accessibility bus: what keeping the bridge on costs a note.
#
#   bench/startup_a11y.sh [BUILD_DIR]     default build/; RUNS=15 by default
#
# On a private Xvfb display without a window manager (as bench/run.sh), the Qt floor and the
# note are started to their first mapped window / first paint, the cases of one status taking
# turns run by run (so that a busy machine weighs on all alike), median of RUNS:
#   - without any D-Bus session (the figures of bench/run.sh);
#   - on a private D-Bus session with the accessibility bus, no screen reader running: the
#     note as it starts (its bridge kept on: it registers with the bus) and with NO_AT_BRIDGE=1
#     (the toolkit's own choice: it stays off the bus), the floor (off the bus);
#   - the same with a screen reader running (the status on): every program registers.
# Prints one table row per case.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
export GSETTINGS_BACKEND=memory
unset AT_SPI_BUS_ADDRESS NO_AT_BRIDGE QT_LINUX_ACCESSIBILITY_ALWAYS_ON
mkfifo "$work/dbusfd"

# One start of each case per round, in turn; then the median of each: "MAP PAINT".
declare -A times
measure() { # measure NAME... (the command of case NAME is in cmd[NAME])
  local round name
  for round in $(seq "$runs"); do
    for name in "$@"; do
      times[$name]+="$(eval "$mapwait -n 1 -- ${cmd[$name]}" | sed -n 's/^median //p')"$'\n'
    done
  done
}
median_of() { # median_of NAME: the medians of the map and of the paint times
  local col
  for col in 1 2; do
    printf '%s' "${times[$1]}" | awk -v c="$col" 'NF { print $c }' | sort -n |
      awk '{ v[NR] = $1 } END { printf "%s ", (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
  done
}
row() { # row NAME LABEL
  local t=($(median_of "$1"))
  printf '| %s | %s | %s |\n' "$2" "${t[0]}" "${t[1]}"
}

dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$work/dbusfd" >/dev/null 2>&1 &
pids+=($!)
read -r DBUS_SESSION_BUS_ADDRESS <"$work/dbusfd"
export DBUS_SESSION_BUS_ADDRESS
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 200); do
  dbus-send --session --print-reply --dest=org.freedesktop.DBus / \
    org.freedesktop.DBus.GetNameOwner string:org.a11y.Bus >/dev/null 2>&1 && break
  sleep 0.05
done
status() { # status true|false: whether a screen reader runs
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
    org.freedesktop.DBus.Properties.Set string:org.a11y.Status string:ScreenReaderEnabled \
    "variant:boolean:$1" >/dev/null
}
declare -A cmd=(
  [floor_nobus]="env -u DBUS_SESSION_BUS_ADDRESS $floor"
  [stikora_nobus]="env -u DBUS_SESSION_BUS_ADDRESS $stikora"
  [floor_off]="$floor"
  [stikora_off]="$stikora"
  [stikora_off_nobridge]="env NO_AT_BRIDGE=1 $stikora"
  [floor_on]="$floor"
  [stikora_on]="$stikora"
)
status false
# The registry daemon starts on the first registration; that one is not measured.
"$mapwait" -n 1 -- "$stikora" >/dev/null
measure floor_nobus stikora_nobus floor_off stikora_off stikora_off_nobridge
status true
measure floor_on stikora_on

echo "| case | first map (ms) | first paint (ms) |"
echo "|---|---|---|"
row floor_nobus "floor, no D-Bus session"
row stikora_nobus "stikora, no D-Bus session"
row floor_off "floor, accessibility bus, no reader (off the bus)"
row stikora_off "stikora, accessibility bus, no reader (bridge kept on: registers)"
row stikora_off_nobridge "stikora, accessibility bus, no reader, NO_AT_BRIDGE=1 (off the bus)"
row floor_on "floor, accessibility bus, reader running (registers)"
row stikora_on "stikora, accessibility bus, reader running (registers)"
