#!/usr/bin/env bash
# Start-up with and without the desktop's accessibility bus: what following the accessibility
# status costs a note.
#
#   bench/startup_a11y.sh [BUILD_DIR]     default build/; RUNS=15 by default
#
# On a private Xvfb display without a window manager (as bench/run.sh), the Qt floor and the
# note are started to their first mapped window / first paint, every case once per round, in
# turn (so that a busy machine weighs on all alike), median of RUNS:
#   - without any D-Bus session (the figures of bench/run.sh), and the note given the address
#     "autolaunch:", with which the D-Bus library tries to start a bus, as the floor does;
#   - on a private D-Bus session with the accessibility bus, the status off: the note and the
#     floor stay off the accessibility bus (the note only watches the status after its first
#     paint); the note with NO_AT_BRIDGE=1 does not even watch; the note with the bridge kept
#     on (QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1) registers all the same; the note in a GNOME
#     session (XDG_CURRENT_DESKTOP=GNOME), as a GNOME desktop starts it, against the bare floor;
#   - the status on (IsEnabled, as a desktop's accessibility switch), and a screen reader
#     running (ScreenReaderEnabled): every program registers with the bus as it starts.
# Prints one table row per case.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
export GSETTINGS_BACKEND=memory
unset AT_SPI_BUS_ADDRESS NO_AT_BRIDGE QT_LINUX_ACCESSIBILITY_ALWAYS_ON
mkfifo "$work/dbusfd"

# One start of each case per round, in turn, each with its status; then the median of each:
# "MAP PAINT".
declare -A times
measure() { # measure NAME... (the command of case NAME is in cmd[NAME], its status in state[NAME])
  local round name
  for round in $(seq "$runs"); do
    for name in "$@"; do
      status ${state[$name]}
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
status() { # status IsEnabled ScreenReaderEnabled: true|false each
  local property value
  for property in IsEnabled ScreenReaderEnabled; do
    value=$1
    shift
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
      org.freedesktop.DBus.Properties.Set string:org.a11y.Status "string:$property" \
      "variant:boolean:$value" >/dev/null
  done
}
declare -A cmd=(
  [floor_nobus]="env -u DBUS_SESSION_BUS_ADDRESS $floor"
  [stikora_nobus]="env -u DBUS_SESSION_BUS_ADDRESS $stikora"
  [stikora_nobus_autolaunch]="env DBUS_SESSION_BUS_ADDRESS=autolaunch: $stikora"
  [floor_off]="$floor"
  [stikora_off]="$stikora"
  [stikora_off_nobridge]="env NO_AT_BRIDGE=1 $stikora"
  [stikora_off_kepton]="env QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 $stikora"
  [stikora_off_gnome]="env XDG_CURRENT_DESKTOP=GNOME $stikora"
  [floor_on]="$floor"
  [stikora_on]="$stikora"
  [floor_reader]="$floor"
  [stikora_reader]="$stikora"
)
declare -A state=(
  [floor_nobus]="false false"
  [stikora_nobus]="false false"
  [stikora_nobus_autolaunch]="false false"
  [floor_off]="false false"
  [stikora_off]="false false"
  [stikora_off_nobridge]="false false"
  [stikora_off_kepton]="false false"
  [stikora_off_gnome]="false false"
  [floor_on]="true false"
  [stikora_on]="true false"
  [floor_reader]="false true"
  [stikora_reader]="false true"
)
# The registry daemon starts on the first registration; that one is not measured.
status false true
"$mapwait" -n 1 -- "$stikora" >/dev/null
uptime
measure floor_nobus stikora_nobus stikora_nobus_autolaunch floor_off stikora_off \
  stikora_off_nobridge stikora_off_kepton stikora_off_gnome floor_on stikora_on floor_reader stikora_reader
uptime

echo "| case | first map (ms) | first paint (ms) |"
echo "|---|---|---|"
row floor_nobus "floor, no D-Bus session"
row stikora_nobus "stikora, no D-Bus session"
row stikora_nobus_autolaunch "stikora, no D-Bus session, the bus asked for (autolaunch)"
row floor_off "floor, accessibility bus, status off"
row stikora_off "stikora, accessibility bus, status off (watches it after the first paint)"
row stikora_off_nobridge "stikora, accessibility bus, status off, NO_AT_BRIDGE=1 (does not watch)"
row stikora_off_kepton "stikora, accessibility bus, status off, the bridge kept on (registers)"
row stikora_off_gnome "stikora, accessibility bus, status off, GNOME session"
row floor_on "floor, accessibility on (registers)"
row stikora_on "stikora, accessibility on (registers)"
row floor_reader "floor, screen reader running (registers)"
row stikora_reader "stikora, screen reader running (registers)"
