#!/usr/bin/env bash
# Start-up on a desktop's session bus: the Qt floor and the note, without a file, with the
# worked example and with a small note in three fonts that are not installed (the floor with
# the same content as HTML; bench/lib.sh), to their first paint.
#
#   bench/startup_bus.sh [BUILD_DIR]          default build/; RUNS=15 rounds by default
#   PIN="taskset -c 0,1" bench/startup_bus.sh  every program started through PIN
#   CASES="floor stikora" bench/startup_bus.sh  only those cases (default: all six)
#   STIKORA=path/to/other/stikora              a second build's note as the case "other"
#
# On a private Xvfb display without a window manager (as bench/run.sh), with a private
# D-Bus session bus and the accessibility bus with its status off, as a desktop has them.
# Every case starts once per round; each round begins with the next case, so that none
# always follows the same one. Prints the load average before and after, then per case the
# first paint's lower quartile / median / upper quartile (ms) and the median's ratio to the
# floor's with the same content (without a file, or with that file's HTML).
set -euo pipefail
source "$(dirname "$0")/lib.sh"
pin=${PIN:-}
s=$work/samples
worked_example "$s"

start_session_bus

declare -A cmd=(
  [floor]="$floor"
  [stikora]="$stikora"
  [floor_file]="$floor $s/shopping.html"
  [stikora_file]="$stikora $s/shopping.not"
  [floor_fonts]="$floor $s/fonts.html"
  [stikora_fonts]="$stikora $s/fonts.not"
)
cases=(${CASES:-floor stikora floor_file stikora_file floor_fonts stikora_fonts})
if [[ -n ${STIKORA:-} ]]; then
  cmd[other]="$STIKORA"
  cmd[other_file]="$STIKORA $s/shopping.not"
  cmd[other_fonts]="$STIKORA $s/fonts.not"
  [[ -z ${CASES:-} ]] && cases+=(other other_file other_fonts)
fi

# One start of each to warm the caches; not measured.
for c in "${cases[@]}"; do $pin "$mapwait" -n 1 -- ${cmd[$c]} >/dev/null || true; done
echo "load before: $(uptime | sed 's/.*load average: //')"
for c in "${cases[@]}"; do : >"$work/t-$c"; done
for ((i = 0; i < runs; ++i)); do
  for ((k = 0; k < ${#cases[@]}; ++k)); do
    c=${cases[$(((i + k) % ${#cases[@]}))]}
    # A start that shows no window (the loaded machine's rare stall) is told and left out.
    $pin "$mapwait" -n 1 -- ${cmd[$c]} | sed -n 's/^median //p' | cut -d' ' -f2 >>"$work/t-$c" ||
      echo "round $i: $c showed no window"
  done
done
echo "load after: $(uptime | sed 's/.*load average: //')"

quartiles() { # the lower quartile, median and upper quartile of the numbers in file $1
  sort -n "$1" | awk '{ v[NR] = $1 }
    function q(p,  r, i) { r = 1 + (NR - 1) * p; i = int(r); return v[i] + (r - i) * (v[i + 1] - v[i]) }
    END { printf "%.1f %.1f %.1f\n", q(0.25), q(0.5), q(0.75) }'
}
echo "| case | first paint (ms): quartile / median / quartile | / floor |"
echo "|---|---|---|"
declare -A med
for c in "${cases[@]}"; do
  read -r lo m hi < <(quartiles "$work/t-$c")
  med[$c]=$m
  base=${med[floor]:-}
  [[ $c == *_* ]] && base=${med[floor_${c#*_}]:-}
  printf '| %s | %s / **%s** / %s | %s |\n' "$c" "$lo" "$m" "$hi" \
    "$([[ -n $base ]] && ratio "$m" "$base" || echo -)"
done
for c in "${cases[@]}"; do
  [[ $c == *_* && -n ${med[floor]:-} ]] || continue
  echo "$c against the floor without a file: $(ratio "${med[$c]}" "${med[floor]}")"
done
