#!/usr/bin/env bash
# One paragraph of N one-letter runs, each in its own colour of an N-entry colour table: the
# note against the floor's setHtml + show of the same content (the note's document written out
# by Qt), to a window that answers (mapwait -r: first paint, then the first ping answered).
# Two shapes: the runs as one word ("aaaa…", Qt lays a word that does not fit a line out to
# its end for every line) and the runs with a space after each.
#
#   bench/colour_runs.sh [BUILD_DIR]     N=30000, RUNS=3 rounds, PIN="taskset -c 0,1"
#
# Every round starts the floor and the note once per shape, the order turned each round;
# medians of the rounds. Private Xvfb display and empty home as bench/lib.sh.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
n=${N:-30000}
pin=${PIN:-}
s=$work/samples
mkdir -p "$s"
for shape in word spaced; do
  sep=""
  [[ $shape == spaced ]] && sep=" "
  { printf "$header"
    awk -v n="$n" -v sep="$sep" 'BEGIN { printf "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}{\\colortbl;"
      for (i = 0; i < n; ++i) printf "\\red%d\\green%d\\blue%d;", i % 256, int(i / 256) % 256, int(i / 65536)
      printf "}\\f0\\fs20 "; for (i = 1; i <= n; ++i) printf "\\cf%d a%s", i, sep; printf "}" }'
    printf '\r\n'
  } >"$s/$shape.not"
  QT_QPA_PLATFORM=offscreen "$build/bench/bench_notefile" --samples "$s" --write-html \
    "$s/$shape.not" "$s/$shape.html" >/dev/null 2>&1
done
# The first start in an empty home associates the file type and says so in a box.
"$mapwait" -n 1 -- "$stikora" >/dev/null
cases=(floor-word stikora-word floor-spaced stikora-spaced)
for c in "${cases[@]}"; do : >"$work/t-$c"; done
echo "load before: $(uptime | sed 's/.*load average: //')"
for ((i = 0; i < runs; ++i)); do
  for ((k = 0; k < ${#cases[@]}; ++k)); do
    c=${cases[$(((i + k) % ${#cases[@]}))]}
    prog=$stikora ext=not
    [[ $c == floor-* ]] && prog=$floor ext=html
    rm -rf "$HOME/.local/state/Stikora/recovery"
    $pin "$mapwait" -r -n 1 -- "$prog" "$s/${c#*-}.$ext" | sed -n 's/^median //p' >>"$work/t-$c"
  done
done
echo "load after: $(uptime | sed 's/.*load average: //')"
mid() { sort -n | awk '{ v[NR] = $1 } END { printf "%.0f", NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
col() { cut -d' ' -f"$2" "$work/t-$1" | mid; }
echo "| $n runs | floor: first paint / answers | stikora: first paint / answers / longest stall | answers, stikora / floor |"
echo "|---|---|---|---|"
for shape in word spaced; do
  printf '| %s | %s / %s | %s / %s / %s | %s |\n' "$shape" "$(col floor-$shape 2)" "$(col floor-$shape 3)" \
    "$(col stikora-$shape 2)" "$(col stikora-$shape 3)" "$(col stikora-$shape 4)" \
    "$(ratio "$(col stikora-$shape 3)" "$(col floor-$shape 3)")"
done
