#!/usr/bin/env bash
# Rows of the registry store and the companion, offscreen. Usage: store.sh APP_DIR
B=$1
H=$(mktemp -d); trap 'rm -rf $H' EXIT
export QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME=$H/config XDG_DATA_HOME=$H/data XDG_RUNTIME_DIR=$H/run HOME=$H/home
mkdir -p $H/run $H/home; chmod 700 $H/run
cfg=$XDG_CONFIG_HOME/Quorvix
hwm() { awk '/VmHWM/{print $2}' /proc/$1/status 2>/dev/null; }
assoc() { printf '[HKEY_CLASSES_ROOT\\Stikora.Note\\Shell\\Open\\Command]\n@=sz:"\\"%s\\" %%1\\0"\n' "$B/stikora"; }
fresh() { rm -rf $XDG_CONFIG_HOME $XDG_DATA_HOME; mkdir -p $cfg; }
# Ends a note with SIGTERM after $2 s; prints how long the end took
term_after() { local p=$1; sleep $2; local s=$(date +%s.%N); kill $p; for i in $(seq 200); do kill -0 $p 2>/dev/null || break; sleep 0.05; done; if kill -0 $p 2>/dev/null; then kill -9 $p; echo "not ended 10s after SIGTERM (killed)"; else echo "ended $(echo "$(date +%s.%N) - $s" | bc | cut -c1-4)s after SIGTERM"; fi; wait $p 2>/dev/null; }
note="$(dirname "$0")/../../tests/data/notes/shopping.not"

# R2 FIFO
fresh; mkfifo $cfg/registry.txt
$B/stikora > $H/err 2>&1 & p=$!
echo "R2 FIFO store, note: $(term_after $p 2); stderr: $(head -c 160 $H/err | tr '\n' ' ')"
s=$(date +%s.%N); timeout 10 $B/stikora-runonce > $H/err 2>&1; rc=$?
echo "R2 FIFO store, companion: exit $rc after $(echo "$(date +%s.%N) - $s" | bc | cut -c1-4)s (124 = still blocked at 10 s)"

# R3 /dev/zero
fresh; ln -s /dev/zero $cfg/registry.txt
$B/stikora > $H/err 2>&1 & p=$!
sleep ${R3S:-6}; echo "R3 /dev/zero store: after ${R3S:-6} s resident peak $(hwm $p) KiB; $(term_after $p 0); stderr: $(head -c 120 $H/err | tr '\n' ' ')"

# R6 store is a directory
fresh; mkdir $cfg/registry.txt
$B/stikora $note > $H/err 2>&1 & p=$!
sleep 2; r=$(term_after $p 0)
echo "R6 store is a folder: stderr: '$(head -c 160 $H/err | tr '\n' ' ')'; reopen entry written: $(grep -c 'Stikora.Note.1' $cfg/registry.txt 2>/dev/null || echo no); $(ls $cfg | tr '\n' ' ')"

# R4 deep key paths (companion 10,000; note 15,000)
for n in 10000 15000; do
  fresh
  { echo 'Quorvix registry 1'; assoc; printf '[HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce]\n"Stikora.Note.1"=sz:"\\"/nowhere/x\\" a.not\\0"\n'; printf '[HKEY_CURRENT_USER'; for i in $(seq $n); do printf '\\k'; done; echo ']'; echo end; } > $cfg/registry.txt
  sz=$(stat -c %s $cfg/registry.txt)
  if [[ $n == 10000 ]]; then
    /usr/bin/time -f "%M" -o $H/t $B/stikora-runonce > $H/err 2>&1
    echo "R4 $n components ($sz-byte store), companion: peak $(cat $H/t) KiB, store now $(stat -c %s $cfg/registry.txt 2>/dev/null) bytes; stderr: $(head -c 120 $H/err | tr '\n' ' ')"
  else
    $B/stikora $note > $H/err 2>&1 & p=$!
    peak=0; for i in $(seq 60); do h=$(hwm $p); [[ -n $h ]] && ((h>peak)) && peak=$h; sleep 0.1; done
    r=$(term_after $p 0)
    echo "R4 $n components ($sz-byte store), note: peak $peak KiB, store now $(stat -c %s $cfg/registry.txt 2>/dev/null) bytes, $(ls $cfg | tr '\n' ' '); stderr: $(head -c 120 $H/err | tr '\n' ' ')"
    sleep 1; $B/stikora > $H/err2 2>&1 & p=$!; sleep 1.5; term_after $p 0 > /dev/null; echo "   next start: $(head -c 140 $H/err2 | tr '\n' ' ')"
  fi
done

# R15 valid 63 MB store
fresh
python3 - $cfg/registry.txt "$B/stikora" <<'PY'
import sys
out=open(sys.argv[1],'w')
out.write('Quorvix registry 1\n[HKEY_CLASSES_ROOT\\Stikora.Note\\Shell\\Open\\Command]\n@=sz:"\\"%s\\" %%1\\0"\n' % sys.argv[2])
out.write('[HKEY_CURRENT_USER\\Software\\Filler]\n')
i=0; size=0
while size < 63*1024*1024:
    line='"v%d"=sz:"%s\\0"\n' % (i, 'x'*200); out.write(line); size += len(line); i+=1
out.write('end\n')
PY
sz=$(stat -c %s $cfg/registry.txt)
$B/stikora > $H/err 2>&1 & p=$!
sleep 0.3; s=$(date +%s.%N); kill $p; while kill -0 $p 2>/dev/null; do sleep 0.02; done
echo "R15 valid $sz-byte store: a SIGTERM 0.3 s after the start ends the note $(echo "$(date +%s.%N) - $s" | bc | cut -c1-5)s later (the start's store read is done then)"
# The first start may have set it aside; the same store again, for the memory figures.
for f in $cfg/registry.txt.damaged-*; do [[ -e $f ]] && mv "$f" $cfg/registry.txt; done
$B/stikora > $H/err 2>&1 & p=$!
peak=0; for i in $(seq 150); do h=$(hwm $p); [[ -n $h ]] && ((h>peak)) && peak=$h; sleep 0.1; done
echo "    peak $peak KiB, resident after 15 s $(awk '/VmRSS/{print $2}' /proc/$p/status) KiB; stderr: $(head -c 150 $H/err | tr '\n' ' ')"
term_after $p 0 > /dev/null

# R16 companion, 3000 entries
python3 - $H/store-3000.txt <<'PY'
import sys
lines = ['Quorvix registry 1'] + ['[HKEY_CURRENT_USER%s]' % p for p in
         ['', '\\Software', '\\Software\\Microsoft', '\\Software\\Microsoft\\Windows',
          '\\Software\\Microsoft\\Windows\\CurrentVersion',
          '\\Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce']]
lines += ['"Stikora.Note.%d"=sz:"\\"/nowhere/stikora-%d\\" x.not\\0"' % (i, i) for i in range(1, 3001)]
open(sys.argv[1], 'w').write('\n'.join(lines + ['end']) + '\n')
PY
fresh; cp $H/store-3000.txt $cfg/registry.txt
s=$(date +%s.%N); $B/stikora-runonce 2>/dev/null; t=$(echo "$(date +%s.%N) - $s" | bc | cut -c1-5)
cp $H/store-3000.txt $cfg/registry.txt
strace -qq -e trace=write,pwrite64 -o $H/st $B/stikora-runonce 2>/dev/null
w=$(awk '/^(write|pwrite64)\(/{ split($0,a,"("); split(a[2],b,","); if (b[1]!=1 && b[1]!=2) { s+=$NF; c++ } } END{print c" writes to files, "s" bytes"}' $H/st)
echo "R16 companion 3000 entries: ${t}s; $w"
