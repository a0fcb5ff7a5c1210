# Shared helpers of the end-to-end tests: a private Xvfb display with openbox, a home of
# its own, the real stikora binary, windows waited for with timeouts, screenshots kept on
# failure. Sourced by each tests/e2e/test_*.sh; everything started here is ended by PID
# when the test exits.
set -euo pipefail
# The tests' tools read, sort and print in one locale whatever the developer's is (under
# Turkish rules ImageMagick takes "info:" for a file name and sort orders differently).
export LC_ALL=C.UTF-8

: "${STIKORA_BIN:?the stikora binary}"
# The program's data files (the user's guide, the icon library): beside a program in its build
# tree; an installed program's are in its prefix's data folder, which the caller names.
STIKORA_DATA=${STIKORA_DATA:-$(dirname "$STIKORA_BIN")}
: "${E2E_ARTIFACTS:?the folder for screenshots}"
E2E_FIXTURES="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)/fixtures"
E2E_NAME="${E2E_WM:-openbox}-$(basename "$0" .sh)"
E2E_PIDS=()
mkdir -p "$E2E_ARTIFACTS"

e2e_cleanup() {
  local rc=$?
  set +e
  if [[ -n ${DISPLAY:-} ]]; then
    # Notes started by a note (Ctrl+N) are children of nobody here: find them by window.
    local w p
    for w in $(xdotool search --class stikora 2>/dev/null); do
      p=$(xdotool getwindowpid "$w" 2>/dev/null) && E2E_PIDS+=("$p")
    done
  fi
  # A process that ended during the test left its number free: on a busy machine another
  # program (another test's X server, the test script of another) may have it by now. Only
  # processes still carrying this test's mark are ended, each time they are signalled.
  local pid
  for pid in "${E2E_PIDS[@]}"; do e2e_ours "$pid" && kill "$pid" 2>/dev/null; done
  for pid in "${E2E_PIDS[@]}"; do
    e2e_poll 3 e2e_not e2e_ours "$pid" || kill -9 "$pid" 2>/dev/null
  done
  wait 2>/dev/null
  [[ -n ${E2E_HOME:-} ]] && rm -rf "$E2E_HOME"
  exit "$rc"
}
trap e2e_cleanup EXIT

# Whether process PID is one this test started: every process started after e2e_start_x
# inherits E2E_OWNER (an ended one has no environment left to read).
e2e_ours() {
  [[ -n ${E2E_OWNER:-} ]] && tr '\0' '\n' 2>/dev/null <"/proc/$1/environ" | grep -qxF "E2E_OWNER=$E2E_OWNER"
}

# Waits until the note PID, asked to end at START (date +%s%N) by WAY, is gone, failing
# after 30 s (a hang, not a time goal); E2E_ENDED_MS is how long it took.
e2e_wait_ended() { # e2e_wait_ended PID START [WAY]
  while e2e_ours "$1"; do
    (($(date +%s%N) - $2 < 30000000000)) || e2e_fail "the note did not end within 30 s${3:+ of $3}"
    sleep 0.02
  done
  E2E_ENDED_MS=$((($(date +%s%N) - $2) / 1000000))
}

# Sends SIGTERM to the note PID and waits until it is gone (e2e_wait_ended).
e2e_end_by_term() {
  local start
  start=$(date +%s%N)
  kill -TERM "$1"
  e2e_wait_ended "$1" "$start"
}

# Screenshot of the whole display into the build tree; prints its path.
e2e_shot() {
  local path="$E2E_ARTIFACTS/$E2E_NAME-$1.png"
  import -display "$DISPLAY" -window root "$path" 2>/dev/null && echo "$path"
}

e2e_fail() {
  echo "FAIL: $*" >&2
  local shot
  shot=$(e2e_shot failure) && echo "screenshot: $shot" >&2
  [[ -n ${DISPLAY:-} ]] && e2e_windows_report
  exit 1
}

# Next to a failure's screenshot: each note window's geometry and properties, and its own
# contents (under a compositing manager what the program drew, before the manager shows it).
e2e_windows_report() {
  local w report=$E2E_ARTIFACTS/$E2E_NAME-windows.txt
  for w in $(xdotool search --onlyvisible --class stikora 2>/dev/null); do
    { xwininfo -id "$w" -all; xprop -id "$w"; } >>"$report" 2>&1
    import -display "$DISPLAY" -window "$w" "$E2E_ARTIFACTS/$E2E_NAME-window-$w.png" 2>/dev/null
  done
  [[ -f $report ]] && echo "windows: $report" >&2
  return 0
}

# Starts Xvfb on a free display (it picks the number) and openbox; isolates the home.
e2e_start_x() {
  E2E_HOME=$(mktemp -d)
  export E2E_OWNER=$E2E_HOME
  export HOME=$E2E_HOME/home XDG_CONFIG_HOME=$E2E_HOME/config XDG_DATA_HOME=$E2E_HOME/data \
    XDG_CACHE_HOME=$E2E_HOME/cache XDG_RUNTIME_DIR=$E2E_HOME/runtime \
    XDG_STATE_HOME=$E2E_HOME/home/.local/state
  mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_CACHE_HOME" "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
  # The file type is already associated with this binary, so no association box comes up
  # at start (test_first_start.sh shows it with E2E_FIRST_START=1).
  if [[ -z ${E2E_FIRST_START:-} ]]; then
    mkdir -p "$XDG_CONFIG_HOME/Quorvix"
    printf 'Quorvix registry 1\n[HKEY_CLASSES_ROOT\\Stikora.Note\\Shell\\Open\\Command]\n@=sz:"\\"%s\\" %%1\\0"\nend\n' \
      "$STIKORA_BIN" >"$XDG_CONFIG_HOME/Quorvix/registry.txt"
  fi
  unset WAYLAND_DISPLAY SESSION_MANAGER
  export QT_QPA_PLATFORM=xcb
  local fifo=$E2E_HOME/displayfd
  mkfifo "$fifo"
  # E2E_SCREEN and E2E_DPI give another screen (a tiny one, a HiDPI one). Without -noreset
  # the server resets each time its last client leaves (the probe below, a note before the
  # manager runs) and refuses a client that connects meanwhile: on a busy machine the
  # manager, started right after the probe, could not open the display.
  Xvfb -displayfd 3 -screen 0 "${E2E_SCREEN:-1280x1024x24}" -dpi "${E2E_DPI:-96}" -nolisten tcp \
    -noreset 3>"$fifo" >/dev/null 2>&1 &
  E2E_PIDS+=($!)
  local n
  read -r -t 10 n <"$fifo" || e2e_fail "Xvfb did not start"
  export DISPLAY=":$n"
  # The number comes once the server listens; a client may still be refused for a moment.
  e2e_until 10 "Xvfb to take clients" xwininfo -root
  e2e_start_wm
}

# The window manager of the run: E2E_WM is openbox (the default), xfwm4, metacity or mutter;
# also xfwm4-compositing, kwin, icewm and fluxbox, outside the default set.
E2E_WM=${E2E_WM:-openbox}
e2e_start_wm() {
  case $E2E_WM in
    openbox)
      # openbox sets its root properties before it manages windows; --startup runs once it does.
      # A display started again later in a test (the X server killed) gets a manager of its
      # own: the mark of the one before is no sign that this one manages windows yet.
      rm -f "$E2E_HOME/wm-ready"
      openbox --startup "touch $E2E_HOME/wm-ready" >/dev/null 2>&1 &
      E2E_PIDS+=($!)
      e2e_until 10 "openbox" ls "$E2E_HOME/wm-ready"
      return ;;
    xfwm4)
      # xfwm4 reads its settings over a session bus: one of its own, ended with the test.
      e2e_start_bus
      DBUS_SESSION_BUS_ADDRESS=$E2E_BUS xfwm4 --compositor=off \
        >"$E2E_ARTIFACTS/$E2E_NAME-wm.log" 2>&1 &
      E2E_PIDS+=($!) ;;
    metacity)
      metacity >"$E2E_ARTIFACTS/$E2E_NAME-wm.log" 2>&1 &
      E2E_PIDS+=($!) ;;
    mutter)
      # GNOME's manager as an X11 one, over a session bus of its own.
      e2e_start_bus
      DBUS_SESSION_BUS_ADDRESS=$E2E_BUS mutter --x11 --replace \
        >"$E2E_ARTIFACTS/$E2E_NAME-wm.log" 2>&1 &
      E2E_PIDS+=($!) ;;
    xfwm4-compositing)
      # xfwm4 with its compositor on: frames, shadows and windows drawn off screen first.
      e2e_start_bus
      DBUS_SESSION_BUS_ADDRESS=$E2E_BUS xfwm4 --compositor=on \
        >"$E2E_ARTIFACTS/$E2E_NAME-wm.log" 2>&1 &
      E2E_PIDS+=($!) ;;
    kwin)
      # KDE's manager as an X11 one, over a session bus of its own.
      e2e_start_bus
      DBUS_SESSION_BUS_ADDRESS=$E2E_BUS kwin_x11 --replace \
        >"$E2E_ARTIFACTS/$E2E_NAME-wm.log" 2>&1 &
      E2E_PIDS+=($!) ;;
    icewm)
      icewm >"$E2E_ARTIFACTS/$E2E_NAME-wm.log" 2>&1 &
      E2E_PIDS+=($!) ;;
    fluxbox)
      fluxbox >"$E2E_ARTIFACTS/$E2E_NAME-wm.log" 2>&1 &
      E2E_PIDS+=($!) ;;
    none) return ;; # a test that brings its own (a nested compositor)
    *) e2e_fail "unknown window manager $E2E_WM" ;;
  esac
  # A loaded machine can take its time to start a manager. One that ended before it took the
  # screen (metacity now and then under load: "Unable to open X display") is started again.
  local wm=${E2E_PIDS[-1]}
  wm_up() { e2e_prints e2e_wm_running || ! kill -0 "$wm" 2>/dev/null; }
  e2e_poll 40 wm_up || e2e_fail "timed out after 40s waiting for $E2E_WM"
  if ! e2e_prints e2e_wm_running && ((${E2E_WM_STARTS:=1} < 3)); then
    echo "$E2E_WM ended before it took the screen; starting it again" >&2
    E2E_WM_STARTS=$((E2E_WM_STARTS + 1))
    e2e_start_wm
    return
  fi
  e2e_prints e2e_wm_running || e2e_fail "$E2E_WM ended before it took the screen"
  # A manager that has taken the screen may still be setting up: windows mapped before it
  # manages them are adopted without the focus. Ready once it framed a window of its own.
  xmessage -name e2e-wm-probe -title e2e-wm-probe ready >/dev/null 2>&1 &
  local probe=$!
  framed() {
    local p
    p=$(xdotool search --name '^e2e-wm-probe$' 2>/dev/null | head -1) || return 0
    [[ -n $p ]] && xprop -id "$p" _NET_FRAME_EXTENTS 2>/dev/null | grep -o '= .*'
  }
  e2e_until 40 "$E2E_WM to frame a window" framed
  kill "$probe"
  wait "$probe" 2>/dev/null || true
}

# The name of the running window manager, once it has taken the screen.
e2e_wm_running() {
  local check
  check=$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -o '0x[0-9a-f]*') || return 0
  xprop -id "$check" _NET_WM_NAME 2>/dev/null | grep -o '".*"'
}

# e2e_poll SECONDS COMMAND...: runs COMMAND every 50 ms until it succeeds; fails (status 1)
# once SECONDS have passed. Every wait of these tests is one of these.
e2e_poll() {
  local end=$((SECONDS + $1))
  shift
  until "$@"; do
    ((SECONDS < end)) || return 1
    sleep 0.05
  done
}

# Whether COMMAND fails; whether it prints something (its errors left out).
e2e_not() { ! "$@"; }
e2e_prints() { "$@" 2>/dev/null | grep -q .; }

# e2e_until SECONDS WHAT COMMAND...: waits until COMMAND prints something.
e2e_until() {
  local seconds=$1 what=$2
  shift 2
  e2e_poll "$seconds" e2e_prints "$@" || e2e_fail "timed out after ${seconds}s waiting for $what"
}

# A private D-Bus session bus, ended with the test; its address is E2E_BUS.
e2e_start_bus() {
  local bus
  bus=$(dbus-daemon --session --fork --print-address=1 --print-pid=1 --nosyslog)
  E2E_PIDS+=("$(sed -n 2p <<<"$bus")")
  E2E_BUS=$(sed -n 1p <<<"$bus")
}

# Starts a note with the given arguments; E2E_PID is its process.
e2e_start_note() {
  "$STIKORA_BIN" "$@" >"$E2E_ARTIFACTS/$E2E_NAME-stikora.log" 2>&1 &
  E2E_PID=$!
  E2E_PIDS+=("$E2E_PID")
}

# The first visible window that `xdotool search ARGS...` finds whose title is exactly TITLE
# (waits up to 30 s); fails quietly when there is none.
e2e_titled() { # e2e_titled TITLE ARGS...
  e2e_poll 30 e2e_titled_now "$@"
}
e2e_titled_now() {
  local title=$1 w
  shift
  for w in $(xdotool search "$@" --name '.*' 2>/dev/null); do
    if [[ $(xdotool getwindowname "$w" 2>/dev/null) == "$title" ]]; then
      echo "$w"
      return 0
    fi
  done
  return 1
}

# The visible window of process PID whose title is exactly TITLE.
e2e_window() {
  e2e_titled "$2" --all --onlyvisible --pid "$1" || e2e_fail "no window titled '$2' of process $1"
}

# Any visible window titled exactly TITLE, of any process.
e2e_any_window() {
  e2e_titled "$1" --onlyvisible || e2e_fail "no window titled '$1'"
}

e2e_window_type() { xprop -id "$1" _NET_WM_WINDOW_TYPE 2>/dev/null | sed 's/^[^=]*= _NET_WM_WINDOW_TYPE_//; s/,.*//'; }

# Waits until window W no longer exists or is no longer mapped.
e2e_gone() {
  e2e_poll 30 e2e_not e2e_viewable "$1" || e2e_fail "window $1 did not close"
}
e2e_viewable() { xwininfo -id "$1" 2>/dev/null | grep -q 'IsViewable'; }

# Waits until process PID (one of this test's) has ended; its number may be another's by then.
e2e_ended() {
  e2e_poll 30 e2e_not e2e_ours "$1" || e2e_fail "process $1 did not end"
}

# Outer geometry (frame included) of a framed window: "left top width height" in pixels.
e2e_outer_geometry() {
  local w=$1 x y width height l r t b
  eval "$(xwininfo -id "$w" | awk '/Absolute upper-left X/{print "x="$4} /Absolute upper-left Y/{print "y="$4}
    /Width:/{print "width="$2} /Height:/{print "height="$2}')"
  read -r l r t b < <(xprop -id "$w" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
  echo "$((x - l)) $((y - t)) $((width + l + r)) $((height + t + b))"
}

# The colour "#RRGGBB" of the pixel at X Y of the screen.
e2e_pixel() {
  local shot=$E2E_HOME/pixel.png
  import -display "$DISPLAY" -window root "$shot" 2>/dev/null
  convert "$shot" -crop "1x1+$1+$2" -depth 8 txt:- | grep -o '#[0-9A-Fa-f]\{6\}' | head -1
}

# Absolute position of the client area of window W: "x y".
e2e_client_origin() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$4} /Absolute upper-left Y/{y=$4} END{print x, y}'
}

e2e_expect_eq() { # e2e_expect_eq WHAT EXPECTED ACTUAL
  [[ $2 == "$3" ]] || e2e_fail "$1: expected '$2', got '$3'"
}

# The note window (a normal window titled TITLE) of process PID. A first start in a fresh
# home may first show the file-type association box, a dialog also titled "Stikora":
# it is answered with Return on the way.
e2e_note_window() {
  e2e_poll 30 e2e_note_window_now "$1" "$2" || e2e_fail "no note window titled '$2' of process $1"
}
e2e_note_window_now() {
  local pid=$1 title=$2 w type
  for w in $(xdotool search --all --onlyvisible --pid "$pid" --name '.*' 2>/dev/null); do
    type=$(e2e_window_type "$w")
    if [[ $type == DIALOG* ]]; then
      [[ $(xdotool getwindowname "$w" 2>/dev/null) == Stikora ]] || continue
      xdotool windowactivate --sync "$w" key --clearmodifiers Return 2>/dev/null || true
      continue
    fi
    if [[ $(xdotool getwindowname "$w" 2>/dev/null) == "$title" ]]; then
      echo "$w"
      return 0
    fi
  done
  return 1
}

# The file-type association box (a dialog titled "Stikora") of process PID; fails after 10 s.
e2e_association_box() {
  e2e_poll 10 e2e_dialog_of "$1" '^Stikora$' || e2e_fail "no association box"
}

# The first visible dialog of process PID whose title matches the pattern NAME (any by default).
e2e_dialog_of() { # e2e_dialog_of PID [NAME]
  local w
  for w in $(xdotool search --all --onlyvisible --pid "$1" --name "${2:-.*}" 2>/dev/null); do
    [[ $(e2e_window_type "$w") == DIALOG ]] && echo "$w" && return 0
  done
  return 1
}

# Fails when process PID shows a dialog. The sign that the moment for one has passed is the
# note's icon: it is set once the note has painted, after the work the start left for the
# event loop (a box of the start among it) has run, or at once when a box is shown. A box
# the manager has not mapped yet counts too.
e2e_no_dialog() {
  local w
  e2e_until 10 "the note's icon" e2e_note_icon_or_box "$1"
  for w in $(e2e_boxes_of "$1"); do e2e_fail "a box came up: $(xdotool getwindowname "$w")"; done
  return 0
}
e2e_boxes_of() { # every dialog window of process PID, mapped or not
  local w
  for w in $(xdotool search --all --pid "$1" --name '.*' 2>/dev/null); do
    [[ $(e2e_window_type "$w") == DIALOG ]] && echo "$w"
  done
  return 0
}
e2e_note_icon_or_box() { e2e_note_icon "$1"; e2e_boxes_of "$1"; }
e2e_note_icon() { # the icon sizes of the visible normal windows of process PID
  local w
  for w in $(xdotool search --all --onlyvisible --pid "$1" --name '.*' 2>/dev/null); do
    [[ $(e2e_window_type "$w") == NORMAL ]] && xprop -id "$w" _NET_WM_ICON 2>/dev/null | grep -o 'Icon ([0-9]* x [0-9]*)'
  done
  return 0
}

# e2e_settles WHAT EXPECTED COMMAND...: waits up to 15 s for COMMAND to print EXPECTED
# (windows settle after the window manager frames them).
e2e_settles() {
  local what=$1 expected=$2
  shift 2
  e2e_poll 15 e2e_prints_exactly "$expected" "$@" ||
    e2e_fail "$what: expected '$expected', got '$("$@" 2>/dev/null || true)'"
}
e2e_prints_exactly() { [[ $("${@:2}" 2>/dev/null || true) == "$1" ]]; }

# The visible popup menu of process PID: its window is one the window manager does not frame.
e2e_popup_of() {
  local w
  for w in $(xdotool search --onlyvisible --pid "$1" 2>/dev/null); do
    xwininfo -id "$w" 2>/dev/null | grep -q 'Override Redirect State: yes' && echo "$w"
  done
  return 0
}

# e2e_menu PID W KEYS...: opens the popup menu of note window W (of process PID) with a
# right click and picks an item by its mnemonics ("e c" is Edit, Copy).
e2e_menu() {
  local pid=$1 w=$2 cx cy key
  shift 2
  xdotool windowactivate --sync "$w"
  read -r cx cy < <(e2e_client_origin "$w")
  xdotool mousemove $((cx + 150)) $((cy + 120)) click 3
  e2e_until 15 "the popup menu" e2e_popup_of "$pid"
  local before
  for key in "$@"; do
    # A mnemonic opens a submenu or chooses an item, which closes the menu: the key has been
    # taken once the menu's windows have changed.
    before=$(e2e_popup_of "$pid")
    xdotool key --clearmodifiers "$key"
    e2e_poll 5 e2e_popups_differ "$pid" "$before" || e2e_fail "the menu did not take '$key'"
  done
  e2e_poll 5 e2e_not e2e_prints e2e_popup_of "$pid" || e2e_fail "the popup menu did not close"
}
e2e_popups_differ() { [[ $(e2e_popup_of "$1") != "$2" ]]; }

# Types KEYS (xdotool key names) into window W after activating it.
e2e_keys() {
  local w=$1
  shift
  xdotool windowactivate --sync "$w" 2>/dev/null || true
  xdotool key --clearmodifiers "$@"
}

# Activates window W and waits until it has the keyboard's input focus: keys sent from then
# on reach it, in the order sent.
e2e_focus() {
  xdotool windowactivate --sync "$1" 2>/dev/null || true
  e2e_poll 10 e2e_has_focus "$1" || e2e_fail "window $1 did not take the focus"
}
e2e_has_focus() { [[ $(xdotool getwindowfocus 2>/dev/null) == "$1" ]]; }

# e2e_save_dialog PID W KEY TITLE [PATH]: KEY in note window W of process PID opens its file
# dialog titled TITLE; PATH, when given, replaces the proposed file name; Return confirms and
# the dialog closes. A screenshot of the dialog as confirmed is kept ("save-dialog").
e2e_save_dialog() {
  local dialog
  e2e_keys "$2" "$3"
  dialog=$(e2e_window "$1" "$4")
  e2e_focus "$dialog"
  if (($# > 4)); then
    xdotool key --clearmodifiers ctrl+a
    xdotool type --delay 5 "$5"
  fi
  e2e_shot save-dialog >/dev/null || true
  xdotool key --clearmodifiers Return
  e2e_gone "$dialog"
}

# e2e_save_as PID W PATH: Ctrl+S in note window W of process PID, PATH typed into the Save
# As dialog and confirmed; returns once the file is there.
e2e_save_as() {
  e2e_save_dialog "$1" "$2" ctrl+s "Save Stikora As" "$3"
  e2e_until 10 "the saved note" ls "$3"
}

# The window manager's state of window W (_NET_WM_STATE) in sorted words, such as
# "MAXIMIZED_HORZ MAXIMIZED_VERT"; the focus, which some managers add, left out.
e2e_wm_state() {
  xprop -id "$1" _NET_WM_STATE 2>/dev/null | sed -n 's/^_NET_WM_STATE(ATOM) = //p' |
    sed 's/_NET_WM_STATE_//g; s/,//g' | tr ' ' '\n' | { grep -vx 'FOCUSED' || true; } | sort |
    tr '\n' ' ' | sed 's/ $//'
}

# Opens the Properties dialog of note window W from its popup menu; prints the dialog's window.
e2e_open_properties() {
  local w=$1 pid cx cy attempt
  pid=$(xdotool getwindowpid "$w")
  read -r cx cy < <(e2e_client_origin "$w")
  # Right click, then the item's access key once the menu is up; once more if the first
  # click came too early.
  for attempt in 1 2 3; do
    xdotool windowactivate --sync "$w" 2>/dev/null || true
    xdotool mousemove $((cx + 60)) $((cy + 40)) click 3
    if e2e_poll 5 e2e_prints e2e_popup_of "$pid"; then
      xdotool key r
      e2e_poll 10 e2e_titled_now "Note Properties" --onlyvisible && return 0
    fi
    xdotool key Escape
  done
  e2e_fail "the Properties dialog did not open from the popup menu"
}

# Picks a size preset by its access key on the Size tab of an open Properties dialog and
# confirms with OK.
e2e_choose_size() {
  local dialog=$1 key=$2
  e2e_focus "$dialog"
  # The focus starts on the tab strip, at Appearance; the dialog takes the keys in turn.
  xdotool key Right
  e2e_button_key "$key"
  xdotool key Return
  e2e_gone "$dialog"
}

# Alt+KEY, the access key of an option or a check box of Properties: it is set at once,
# before the next key is read. (A push button's access key is not: the toolkit shows it
# pressed and clicks it 100 ms later by a timer of its own, which nothing outside the
# program can see.)
e2e_button_key() {
  xdotool key --clearmodifiers "alt+$1"
}

# A private D-Bus session with the desktop's accessibility bus, whose status says that no
# screen reader runs (as at logon before the reader starts); e2e_screen_reader true|false
# turns it. Objects are read with e2e_atspi (tests/e2e/atspi.py, on the system's Python with
# pyatspi).
e2e_start_atspi() {
  e2e_start_bus
  [[ -n $E2E_BUS ]] || e2e_fail "no D-Bus session"
  export DBUS_SESSION_BUS_ADDRESS=$E2E_BUS GSETTINGS_BACKEND=memory
  unset AT_SPI_BUS_ADDRESS NO_AT_BRIDGE QT_LINUX_ACCESSIBILITY_ALWAYS_ON
  /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
  E2E_PIDS+=($!)
  e2e_until 10 "the accessibility bus" dbus-send --session --print-reply \
    --dest=org.freedesktop.DBus / org.freedesktop.DBus.GetNameOwner string:org.a11y.Bus
  e2e_a11y_status IsEnabled false
  e2e_a11y_status ScreenReaderEnabled false
}

e2e_a11y_status() { # e2e_a11y_status PROPERTY true|false
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus \
    org.freedesktop.DBus.Properties.Set string:org.a11y.Status "string:$1" "variant:boolean:$2" >/dev/null
}

e2e_screen_reader() { e2e_a11y_status ScreenReaderEnabled "$1"; }

e2e_atspi() { /usr/bin/python3 "$(dirname "${BASH_SOURCE[0]}")/atspi.py" "$@"; }

# The window the manager has made active (_NET_ACTIVE_WINDOW), as a decimal id.
e2e_active_window() { printf '%d\n' "$(xprop -root _NET_ACTIVE_WINDOW | grep -o '0x[0-9a-f]*')"; }

e2e_second_at_most() { (($(date +%-S) <= $1)); }

# e2e_arm_alarm W TITLE: arms the alarm of note window W (titled TITLE) for the next minute
# through Properties > Others; prints the alarm's time "HH:MM".
e2e_arm_alarm() {
  local w=$1 title=$2 alarm dialog
  # Far enough from the end of a minute that the next one is still ahead after the dialog.
  e2e_poll 15 e2e_second_at_most 50
  alarm=$(date -d '+1 minute' +%H:%M)
  e2e_menu "$E2E_PID" "$w" r
  dialog=$(e2e_window "$E2E_PID" "Note Properties")
  # The tab strip has the focus once the dialog has it; the dialog takes the keys in turn,
  # each changing the panel the next one goes to.
  e2e_focus "$dialog"
  xdotool key --delay 150 --clearmodifiers Right Right
  e2e_button_key m
  xdotool key --delay 100 --clearmodifiers Tab
  xdotool type --delay 50 "${alarm%:*}"
  xdotool key --delay 100 --clearmodifiers Tab
  xdotool type --delay 50 "${alarm#*:}"
  echo "screenshot: $(e2e_shot properties)" >&2
  xdotool key --clearmodifiers Return
  e2e_gone "$dialog"
  e2e_settles "caption with the alarm" "$title ($alarm)" xdotool getwindowname "$w"
  echo "$alarm"
}

# e2e_alarm_restores W TITLE ALARM: minimises note window W and waits for its alarm armed for
# ALARM to ring: the caption is TITLE again and the note is restored.
e2e_alarm_restores() {
  local w=$1 title=$2 alarm=$3
  xdotool windowminimize --sync "$w"
  e2e_poll 75 e2e_prints_exactly "$title" xdotool getwindowname "$w" ||
    e2e_fail "the alarm did not go off at $alarm"
  e2e_until 5 "the note restored" bash -c "xwininfo -id $w | grep IsViewable"
}
