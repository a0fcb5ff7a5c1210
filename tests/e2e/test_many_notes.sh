#!/usr/bin/env bash
# Two hundred notes started at the same moment all come up, each in its own place: while they start, each holds a
# second connection for a moment, and the X server (256 clients) refuses some of them; those
# notes ask again. Notes started once the server is full end with the server's reason, in
# one line, and never abort.
source "$(dirname "$0")/lib.sh"
[[ $E2E_WM == openbox ]] || { echo "skipped: runs under openbox only"; exit 0; }
e2e_start_x
logs=$E2E_HOME/logs
mkdir -p "$logs"

windows() { xdotool search --onlyvisible --class stikora 2>/dev/null | wc -l; }

declare -A first
for i in $(seq 200); do
  "$STIKORA_BIN" >"$logs/first-$i" 2>&1 &
  first[$i]=$!
  E2E_PIDS+=($!)
done
# A note that the server keeps refusing ends with the server's reason in one line and status 1.
refused_right() { # refused_right PID LOG
  local rc=0
  wait "$1" || rc=$?
  [[ $rc == 1 ]] || e2e_fail "refused note ended with status $rc: $(cat "$2")"
  [[ $(cat "$2") == "Stikora: The X server refused the connection: Maximum number of clients reached" ]] ||
    e2e_fail "refused note said: $(cat "$2")"
}
ended_first() {
  local n=0 i
  for i in "${!first[@]}"; do e2e_ours "${first[$i]}" || n=$((n + 1)); done
  echo "$n"
}
# Under the sanitizer a note starts many times slower, so that the two hundred hold the
# server full for longer than a note asks again: there a note may end as refused, in its one
# line, but none may abort or say anything else.
sanitized=false
[[ -n ${ASAN_OPTIONS:-} ]] && sanitized=true
end=$((SECONDS + 90))
until (($(windows) >= 200)) || { $sanitized && (($(windows) + $(ended_first) >= 200)); }; do
  ((SECONDS < end)) || e2e_fail "$(windows) of 200 notes came up: $(cat "$logs"/first-* | sort | uniq -c)"
  sleep 0.5
done
first_refused=0
for i in "${!first[@]}"; do
  e2e_ours "${first[$i]}" && continue
  $sanitized || e2e_fail "note $i ended: $(cat "$logs/first-$i")"
  refused_right "${first[$i]}" "$logs/first-$i"
  first_refused=$((first_refused + 1))
done
((first_refused == 0)) || echo "under the sanitizer $first_refused of 200 notes were refused"
if ((first_refused == 0)) && grep -l . "$logs"/first-* >/dev/null; then
  e2e_fail "notes wrote to standard error: $(cat "$logs"/first-* | sort | uniq -c)"
fi

# Started in the same second or two, they lie in places of their own.
places=$(for w in $(xdotool search --onlyvisible --class stikora); do
  xdotool getwindowgeometry "$w" | grep Position
done | sort -u | wc -l)
((places >= 150)) || e2e_fail "200 notes in $places places"

# Sixty more: the server has room for some of them only.
declare -A more
for i in $(seq 60); do
  "$STIKORA_BIN" >"$logs/more-$i" 2>&1 &
  more[$i]=$!
  E2E_PIDS+=($!)
done
# Each comes up or, once the server has refused it for some seconds, ends.
ended() {
  local n=0 i
  for i in "${!more[@]}"; do e2e_ours "${more[$i]}" || n=$((n + 1)); done
  echo "$n"
}
end=$((SECONDS + 60))
until (($(windows) + $(ended) + first_refused >= 260)); do
  ((SECONDS < end)) || e2e_fail "of 60 more notes $(ended) ended, $(($(windows) + first_refused - 200)) came up"
  sleep 0.5
done
refused=0
for i in "${!more[@]}"; do
  e2e_ours "${more[$i]}" && continue
  refused_right "${more[$i]}" "$logs/more-$i"
  refused=$((refused + 1))
done
((refused > 0)) || e2e_fail "the server refused none of 260 notes"
echo "refused: $refused of 60"
