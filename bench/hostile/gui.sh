#!/usr/bin/env bash
# Rows with a window (private Xvfb and openbox). Usage: STIKORA_BIN=... E2E_ARTIFACTS=... gui.sh LABEL
source "$(dirname "$0")/../../tests/e2e/lib.sh"
label=$1
set +e
E2E_FIRST_START=1 e2e_start_x
cfg=$XDG_CONFIG_HOME/Quorvix
hwm() { awk '/VmHWM/{print $2}' /proc/$1/status 2>/dev/null; }
rss() { awk '/VmRSS/{print $2}' /proc/$1/status 2>/dev/null; }
wait_win() { # pid title seconds -> prints elapsed or "none"
  local pid=$1 t=$2 end=$((SECONDS+$3)) s=$(date +%s.%N)
  while ((SECONDS<end)); do
    for w in $(xdotool search --all --onlyvisible --pid "$pid" --name '.*' 2>/dev/null); do
      [[ $(xdotool getwindowname $w 2>/dev/null) == "$t" ]] && { echo "$(echo "$(date +%s.%N) - $s" | bc | cut -c1-5)s $w"; return; }
    done
    kill -0 $pid 2>/dev/null || { echo "died"; return; }
    sleep 0.05
  done; echo none
}
notes=$E2E_HOME/notes; mkdir -p "$notes"

# R5: lock is a directory, first start
mkdir -p "$cfg/registry.lock"
"$STIKORA_BIN" > $E2E_HOME/r5.err 2>&1 & p=$!; E2E_PIDS+=($p)
echo "R5 lock dir, first start: association box after $(wait_win $p Stikora 120 | cut -d' ' -f1); stderr: $(head -c 200 $E2E_HOME/r5.err | tr '\n' ' ')"
kill $p; wait $p 2>/dev/null; rm -rf "$cfg"; mkdir -p "$cfg"
printf 'Quorvix registry 1\n[HKEY_CLASSES_ROOT\\Stikora.Note\\Shell\\Open\\Command]\n@=sz:"\\"%s\\" %%1\\0"\nend\n' "$STIKORA_BIN" >"$cfg/registry.txt"

# R7: sparse notes
for size in 2G 3G; do
  rm -f "$notes/sparse.not"; truncate -s $size "$notes/sparse.not"
  if [[ $size == 3G ]]; then pre=(prlimit --as=6442450944); else pre=(); fi
  s=$(date +%s.%N)
  "${pre[@]}" "$STIKORA_BIN" "$notes/sparse.not" > $E2E_HOME/r7.err 2>&1 & p=$!; E2E_PIDS+=($p)
  peak=0; res=none
  end=$((SECONDS+40))
  while ((SECONDS<end)); do
    h=$(hwm $p); [[ -n $h ]] && ((h>peak)) && peak=$h
    kill -0 $p 2>/dev/null || { res="ended ($(tail -c 150 $E2E_HOME/r7.err | tr '\n' ' '))"; break; }
    for w in $(xdotool search --all --onlyvisible --pid "$p" --name '.*' 2>/dev/null); do
      [[ $(xdotool getwindowname $w 2>/dev/null) == "Load Error" ]] && { res="Load Error after $(echo "$(date +%s.%N) - $s" | bc | cut -c1-5)s"; break 2; }
    done
    sleep 0.05
  done
  echo "R7 sparse $size ${pre[*]}: $res, peak ${peak} KiB"
  kill $p 2>/dev/null; wait $p 2>/dev/null
done

# R8: Save As of a 1 MB note under a 100000-byte file-size limit
python3 - "$notes/big.not" <<'PY'
import sys
body = "{\\rtf1\\ansi " + ("word " * 200000) + "\\par }"
open(sys.argv[1], "w", newline="").write(";Stikora Sticky Notepad 1.73\r\nBig\r\n2000,2000,4000,3000,65535,2\r\n#FALSE#\r\n#FALSE#\r\n#FALSE#\r\n#FALSE#,\"\"\r\n12:00\r\n" + body + "\r\n")
PY
prlimit --fsize=100000 "$STIKORA_BIN" "$notes/big.not" > $E2E_HOME/r8.err 2>&1 & p=$!; E2E_PIDS+=($p)
w=$(e2e_note_window $p Big)
out=$notes/copy.not
e2e_keys "$w" ctrl+s
dialog=$(e2e_window "$p" "Save Stikora As")
sleep 0.3; xdotool windowactivate --sync "$dialog" 2>/dev/null; xdotool key --clearmodifiers ctrl+a; xdotool type --delay 5 "$out"; xdotool key --clearmodifiers Return
sleep 2
if kill -0 $p 2>/dev/null; then
  box=$(wait_win $p Stikora32 5)
  shot=$(e2e_shot "$label-r8"); echo "R8 fsize Save As: alive, message box: $box; files: $(ls $notes | tr '\n' ' '); shot $shot"
else wait $p; echo "R8 fsize Save As: process ended, status $?; files: $(ls $notes | tr '\n' ' ')"; fi
kill $p 2>/dev/null; wait $p 2>/dev/null

# R13: non-UTF-8 name
cp "$(dirname "$0")/../../tests/data/notes/shopping.not" "$notes/"$'caf\xe9.not'
"$STIKORA_BIN" "$notes/"$'caf\xe9.not' > /dev/null 2>&1 & p=$!; E2E_PIDS+=($p)
le=$(wait_win $p "Load Error" 5); st=$(wait_win $p "Stikora" 3)
echo "R13 non-UTF-8 name: Load Error box: $le; blank note window: $st"
kill $p 2>/dev/null; wait $p 2>/dev/null

# R14: geometry near 2^31
printf ';Stikora Sticky Notepad 1.73\r\nHuge\r\n0,0,2147483000,2147483000,65535,2\r\n#FALSE#\r\n#FALSE#\r\n#FALSE#\r\n#FALSE#,""\r\n12:00\r\n{\\rtf1 x\\par }\r\n' >"$notes/huge.not"
"$STIKORA_BIN" "$notes/huge.not" > /dev/null 2>&1 & p=$!; E2E_PIDS+=($p)
w=$(e2e_note_window "$p" "Huge"); sleep 1
echo "R14 geometry 2^31: window $(e2e_outer_geometry $w | cut -d' ' -f3,4), resident $(rss $p) KiB, peak $(hwm $p) KiB"
kill $p 2>/dev/null; wait $p 2>/dev/null
exit 0
