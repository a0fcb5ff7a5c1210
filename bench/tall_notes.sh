#!/usr/bin/env bash
# Notes taller than the toolkit's layout counts (8,388,607 pixels), beside one just below it:
# 511 and 515 pictures each shown 16384 pixels high, 43,000 pictures of 200 pixels. First
# paint, longest stall and laid out (mapwait -r), and a key typed at the first answer and
# drawn (mapwait -k x). Medians of the rounds, each round every note once (interleaved).
#
#   bench/tall_notes.sh [BUILD_DIR]     ROUNDS=N (5), CORES=0,1 (taskset)
#
# Private Xvfb display and empty home as bench/lib.sh.
set -euo pipefail
source "$(dirname "$0")/lib.sh"
rounds=${ROUNDS:-5}
pin=(taskset -c "${CORES:-0,1}")
s=$work/samples
mkdir -p "$s"
python3 - "$s" "$header" <<'PY'
import struct, sys, zlib
s, header = sys.argv[1], sys.argv[2].encode().decode("unicode_escape").encode("latin-1")
def png():
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    ihdr = struct.pack(">IIBBBBB", 1, 1, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", zlib.compress(b"\0\0\0\xff")) + chunk(b"IEND", b"")
picture = png().hex().encode()
def note(name, count, twips):
    body = b"{\\pict\\pngblip\\picwgoal150\\pichgoal%d %s}\\par " % (twips, picture)
    rtf = b"{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\\f0\\fs20 the top\\par " + body * count + b"the end}"
    open(f"{s}/{name}.not", "wb").write(header + rtf + b"\r\n")
note("pictures-511", 511, 245760)
note("pictures-515", 515, 245760)
note("pictures-43000", 43000, 3000)
PY
notes=(pictures-511 pictures-515 pictures-43000)
# The first start in an empty home associates the file type and says so in a box.
"$mapwait" -n 1 -- "$stikora" >/dev/null
reset_home() { rm -rf "$HOME/.local/state/Stikora/recovery" "$XDG_CONFIG_HOME/autostart"; }
for ((r = 0; r < rounds; ++r)); do
  for n in "${notes[@]}"; do
    reset_home
    "${pin[@]}" "$mapwait" -r -n 1 -- "$stikora" "$s/$n.not" | sed -n 's/^median //p' >>"$work/$n-r"
    reset_home
    "${pin[@]}" "$mapwait" -k x -n 1 -- "$stikora" "$s/$n.not" | sed -n 's/^median //p' >>"$work/$n-k"
  done
done
mid() { sort -n | awk '{ v[NR] = $1 } END { printf "%.0f", NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
col() { cut -d' ' -f"$2" "$1" | mid; }
echo "== tall notes (ms, median of $rounds, taskset -c ${CORES:-0,1}): first paint | longest stall | laid out | key drawn"
for n in "${notes[@]}"; do
  printf '| %s (%s KB) | %s | %s | %s | %s |\n' "$n" "$(($(stat -c %s "$s/$n.not") / 1024))" \
    "$(col "$work/$n-r" 2)" "$(col "$work/$n-r" 4)" "$(col "$work/$n-r" 5)" "$(col "$work/$n-k" 5)"
done
