#!/usr/bin/env bash
# Instructions from start to first frame, which a loaded machine does not move: the Qt floor
# and the note, without a file, with the worked example and with a small note in three fonts
# that are not installed (bench/lib.sh), on a desktop's session bus (as
# bench/startup_bus.sh), each run under valgrind's callgrind and ended at its first frame by
# build/bench/libfirstframe.so.
#
#   bench/startup_instructions.sh [BUILD_DIR]      default build/; RUNS=1 run of each
#   STIKORA=path/to/other/stikora                  a second build's note as the case "other"
#   KEEP=DIR                                       keeps the callgrind files in DIR
#
# Prints per case the instructions in all (millions) and those of the dynamic linker, of
# fontconfig and of the C library, and the ratio of the whole to the floor's with the same
# content. Two runs of
# one program differ by a few tenths of a per cent (hash seeds, addresses).
set -euo pipefail
source "$(dirname "$0")/lib.sh"
runs=${RUNS:-1}
command -v valgrind >/dev/null || { echo "startup_instructions: needs valgrind" >&2; exit 1; }
shim=$build/bench/libfirstframe.so
s=$work/samples
worked_example "$s"
start_session_bus
out=${KEEP:-$work/callgrind}
mkdir -p "$out"

declare -A cmd=(
  [floor]="$floor"
  [stikora]="$stikora"
  [floor_file]="$floor $s/shopping.html"
  [stikora_file]="$stikora $s/shopping.not"
  [floor_fonts]="$floor $s/fonts.html"
  [stikora_fonts]="$stikora $s/fonts.not"
)
cases=(floor stikora floor_file stikora_file floor_fonts stikora_fonts)
if [[ -n ${STIKORA:-} ]]; then
  cmd[other]="$STIKORA"
  cmd[other_file]="$STIKORA $s/shopping.not"
  cmd[other_fonts]="$STIKORA $s/fonts.not"
  cases+=(other other_file other_fonts)
fi

# count FILE: "TOTAL LDSO FONTCONFIG LIBC" in millions, from the self cost of every function
# summed by the object it is in.
count() {
  callgrind_annotate --threshold=100 "$1" 2>/dev/null | awk '
    /PROGRAM TOTALS/ { gsub(",", "", $1); total = $1 }
    /\[.*\]$/ && $1 ~ /^[0-9,]+$/ {
      n = $1; gsub(",", "", n)
      if ($0 ~ /ld-linux/) ld += n
      else if ($0 ~ /libfontconfig/) fc += n
      else if ($0 ~ /\/libc\.so/) c += n
    }
    END { printf "%.2f %.2f %.2f %.2f\n", total / 1e6, ld / 1e6, fc / 1e6, c / 1e6 }'
}

# One start of each first, not counted: a note's first start in a new home writes its
# settings and the file type's association.
for c in "${cases[@]}"; do LD_PRELOAD=$shim ${cmd[$c]} >/dev/null 2>&1 || true; done
echo "| case | instructions (M) | dynamic linker | fontconfig | C library | / floor |"
echo "|---|---|---|---|---|---|"
declare -A total
for ((r = 1; r <= runs; ++r)); do
  for c in "${cases[@]}"; do
    f=$out/$c.$r.out
    LD_PRELOAD=$shim valgrind --tool=callgrind --callgrind-out-file="$f" ${cmd[$c]} >/dev/null 2>&1 || true
    read -r all ld fc libc < <(count "$f")
    total[$c]=$all
    base=${total[floor]:-}
    [[ $c == *_* ]] && base=${total[floor_${c#*_}]:-}
    printf '| %s | %s | %s | %s | %s | %s |\n' "$c" "$all" "$ld" "$fc" "$libc" \
      "$([[ -n $base ]] && ratio "$all" "$base" || echo -)"
  done
done
