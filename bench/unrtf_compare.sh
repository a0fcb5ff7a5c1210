#!/bin/sh
# Times `unrtf --text` on the notes bench_rtf generates, for comparison with BM_ReadRtf.
#   bench/unrtf_compare.sh BUILD_DIR
set -eu
build=${1:?usage: unrtf_compare.sh BUILD_DIR}
samples=$(mktemp -d)
trap 'rm -rf "$samples"' EXIT
"$build/bench/bench_rtf" --write-samples "$samples" >/dev/null
for f in "$samples"/note-100k.rtf "$samples"/note-1m.rtf "$samples"/note-10m.rtf; do
    bytes=$(wc -c <"$f")
    best=
    for _ in 1 2 3; do
        start=$(date +%s.%N)
        unrtf --text "$f" >/dev/null 2>&1
        end=$(date +%s.%N)
        t=$(echo "$end - $start" | bc -l)
        if [ -z "$best" ] || [ "$(echo "$t < $best" | bc -l)" = 1 ]; then best=$t; fi
    done
    echo "$(basename "$f"): $bytes bytes, best of 3 $(printf '%.3f' "$best") s," \
        "$(echo "$bytes / $best / 1000000" | bc -l | xargs printf '%.1f') MB/s"
done
