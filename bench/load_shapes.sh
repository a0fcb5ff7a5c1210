#!/usr/bin/env bash
# The load shapes of bench/README.md: notes that are cheap to write but have many parts, and
# the 10 MB note of bench_rtf, against the floor's setHtml + show of the same content.
#
#   bench/load_shapes.sh [BUILD_DIR]     LOAD_RUNS=N sets the runs of every shape
#
# Run by bench/run.sh, or on its own (private Xvfb display, empty home, as bench/lib.sh).
set -euo pipefail
source "$(dirname "$0")/lib.sh"

s=$work/samples
"$build/bench/bench_rtf" --write-samples "$s" >/dev/null
{ printf "$header"; cat "$s/note-10m.rtf"; printf '\r\n'; } >"$s/note-10m.not"
# The first start in an empty home associates the file type and says so in a box.
"$mapwait" -n 1 -- "$stikora" >/dev/null

# Notes that are cheap to write but have many parts, each at two sizes: the note against
# the floor's setHtml + show of the same content (the editor's own document written out by
# Qt), timed with mapwait -r. The floor shows its text and takes input at its first paint
# (setHtml comes before show); so does stikora, which then lays the rest out in slices and
# moves the caret to the end (settled). Ratio: stikora's first paint to the floor's.
echo "== load shapes (ms): floor first paint | stikora first paint / settled | stikora's longest stall | ratio | runs"
shape() { # shape KIND N: the RTF (or text) body of a note
  case $1 in
    paragraphs) awk -v n="$2" 'BEGIN { printf "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 "
                                      for (i = 0; i < n; ++i) printf "a\\par\n"; printf "}" }' ;;
    colours) awk -v n="$2" 'BEGIN { printf "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}{\\colortbl;"
                                   for (i = 0; i < n; ++i) printf "\\red%d\\green%d\\blue%d;", i % 256, int(i / 256) % 256, int(i / 65536)
                                   printf "}\\f0\\fs20 "; for (i = 1; i <= n; ++i) printf "\\cf%d a ", i; printf "}" }' ;;
    fonts) awk -v n="$2" 'BEGIN { printf "{\\rtf1\\ansi\\deff0{\\fonttbl"
                                 for (i = 0; i < n; ++i) printf "{\\f%d Font %d;}", i, i
                                 printf "}\\fs20 "; for (i = 0; i < n; ++i) printf "\\f%d a ", i; printf "}" }' ;;
    text) awk -v n="$2" 'BEGIN { line = "The quick brown fox jumps over the lazy dog 0123456789.\r\n"
                                for (i = 0; i < n; i += length(line)) printf "%s", line }' ;;
  esac
}
# pair KIND N LABEL RUNS: the shape at N and at 2N, the runs of the four programs
# interleaved (the floor and stikora at both sizes once per round), so that the doubling
# compares starts that shared the machine's moments; medians of the rounds.
pair() {
  local kind=$1 n=$2 label=$3 runs=${LOAD_RUNS:-$4} size r f prog
  declare -A out
  for size in "$n" $((2 * n)); do
    f=$s/shape-$kind-$size
    { printf "$header"; shape "$kind" "$size"; printf '\r\n'; } >"$f.not"
    QT_QPA_PLATFORM=offscreen "$build/bench/bench_notefile" --samples "$s" --write-html "$f.not" "$f.html" >/dev/null 2>&1
    : >"$work/floor-$size"; : >"$work/stikora-$size"
  done
  for ((r = 0; r < runs; ++r)); do
    for size in "$n" $((2 * n)); do
      f=$s/shape-$kind-$size
      "$mapwait" -r -n 1 -- "$floor" "$f.html" | sed -n 's/^median //p' >>"$work/floor-$size"
      "$mapwait" -r -n 1 -- "$stikora" "$f.not" | sed -n 's/^median //p' >>"$work/stikora-$size"
    done
  done
  mid() { sort -n | awk '{ v[NR] = $1 } END { printf "%.1f", NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
  for size in "$n" $((2 * n)); do
    for prog in floor stikora; do
      for col in 2 4 5; do out[$prog-$size-$col]=$(cut -d' ' -f$col "$work/$prog-$size" | mid); done
    done
    printf '| %s | %s MB | %s | %s / %s | %s | %s | %s |\n' "${label/N/$size}" \
      "$(mb "$(($(stat -c %s "$s/shape-$kind-$size.not") / 1024))" 1)" "${out[floor-$size-2]}" \
      "${out[stikora-$size-2]}" "${out[stikora-$size-5]}" "${out[stikora-$size-4]}" \
      "$(ratio "${out[stikora-$size-2]}" "${out[floor-$size-2]}")" "$runs"
  done
  printf '| doubling %s: stikora %s (laid out to the end %s), floor %s |\n' "$kind" \
    "$(ratio "${out[stikora-$((2 * n))-2]}" "${out[stikora-$n-2]}")" \
    "$(ratio "${out[stikora-$((2 * n))-5]}" "${out[stikora-$n-5]}")" \
    "$(ratio "${out[floor-$((2 * n))-2]}" "${out[floor-$n-2]}")"
}
pair paragraphs 400000 "N paragraphs" 3
pair colours 50000 "N one-letter runs, each its own colour" 3
pair fonts 5000 "N fonts, each in one run" 3
pair text 10485760 "plain text of N bytes" 3
st=($("$mapwait" -r -n "${LOAD_RUNS:-3}" -- "$stikora" "$s/note-10m.not" | sed -n 's/^median //p'))
printf '| 10 MB note (bench_rtf) | stikora first paint / ready / settled %s / %s / %s | longest stall %s |\n' "${st[1]}" "${st[2]}" "${st[4]}" "${st[3]}"
# A key typed as soon as the note first answers: settled is when it is drawn at the end.
st=($("$mapwait" -k x -n "${LOAD_RUNS:-3}" -- "$stikora" "$s/note-10m.not" | sed -n 's/^median //p'))
printf '| 10 MB note, a key typed at once | stikora first paint / key typed / key drawn %s / %s / %s | longest stall %s |\n' "${st[1]}" "${st[2]}" "${st[4]}" "${st[3]}"
