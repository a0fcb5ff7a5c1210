# Shared start of the benchmark scripts: the build's programs, a work folder removed at
# exit (with the processes started into pids), an empty home and a private Xvfb display
# without a window manager, so every program's own window is a child of the root and
# mapwait sees it map. Source it after `set -euo pipefail`; $1 may name the build folder.
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
runs=${RUNS:-15}
stikora=$build/app/stikora
floor=$build/bench/bench_floor
mapwait=$build/bench/mapwait
work=$(mktemp -d)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

export HOME=$work/home XDG_CONFIG_HOME=$work/home/.config XDG_DATA_HOME=$work/home/.local/share \
  XDG_STATE_HOME=$work/home/.local/state XDG_RUNTIME_DIR=$work/runtime QT_QPA_PLATFORM=xcb
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset WAYLAND_DISPLAY SESSION_MANAGER DBUS_SESSION_BUS_ADDRESS
mkfifo "$work/displayfd"
# A desktop's X server does not reset between programs: without -noreset this one would,
# each time the last program ends, and the next start would wait for it or be refused.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/displayfd" >/dev/null 2>&1 &
pids+=($!)
read -r n <"$work/displayfd"
export DISPLAY=:$n

# Lines 1 to 8 of a note file, for notes made of an RTF body.
header=';Stikora Sticky Notepad 1.73\r\nBig note\r\n2505,1740,4095,2940,8454143,3\r\n#FALSE#\r\n#FALSE#\r\n#FALSE#\r\n#FALSE#,""\r\n17:30\r\n'
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f", a / b }'; }
# mb KB N: KB kilobytes as megabytes, divided by N.
mb() { awk -v k="$1" -v n="$2" 'BEGIN { printf "%.1f", k / 1024 / n }'; }

# A desktop's session bus and its accessibility bus, the status off, for the programs started
# after it (bench/startup_bus.sh, bench/startup_instructions.sh).
start_session_bus() {
  export GSETTINGS_BACKEND=memory
  unset AT_SPI_BUS_ADDRESS NO_AT_BRIDGE QT_LINUX_ACCESSIBILITY_ALWAYS_ON
  mkfifo "$work/dbusfd"
  dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$work/dbusfd" >/dev/null 2>&1 &
  pids+=($!)
  read -r DBUS_SESSION_BUS_ADDRESS <"$work/dbusfd"
  export DBUS_SESSION_BUS_ADDRESS
  [[ -x /usr/libexec/at-spi-bus-launcher ]] || return 0
  /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
  pids+=($!)
  for _ in $(seq 200); do
    dbus-send --session --print-reply --dest=org.freedesktop.DBus / \
      org.freedesktop.DBus.GetNameOwner string:org.a11y.Bus >/dev/null 2>&1 && return 0
    sleep 0.05
  done
}
# worked_example DIR: the worked example as DIR/shopping.not and a small note of three lines
# in three fonts that are not installed here (Arial, Times New Roman, Courier New: drawn in
# their aliases) as DIR/fonts.not; for the floor, their content as DIR/shopping.html and
# DIR/fonts.html (the editor's own document written out by Qt).
worked_example() {
  mkdir -p "$1"
  cp "$root/tests/data/notes/shopping.not" "$1/shopping.not"
  { printf "$header"
    printf '%s\r\n' '{\rtf1\ansi\deff0\deftab720{\fonttbl{\f0\fswiss MS Sans Serif;}{\f1\froman\fcharset2 Symbol;}{\f2\fswiss MS Sans Serif;}{\f3\fswiss Arial;}{\f4\froman Times New Roman;}{\f5\fmodern Courier New;}}' \
      '{\colortbl\red0\green0\blue0;}' '\deflang2057\pard\plain\f3\fs20 Milk' \
      '\par \plain\f4\fs20 Bread' '\par \plain\f5\fs20 Eggs' '\par }' ''
  } >"$1/fonts.not"
  local n
  for n in shopping fonts; do
    QT_QPA_PLATFORM=offscreen "$build/bench/bench_notefile" --samples "$1" --write-html \
      "$1/$n.not" "$1/$n.html" >/dev/null
  done
}
