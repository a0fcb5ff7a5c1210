#!/usr/bin/env bash
# The store rewritten on a nearly full file system, then SIGTERM. Run inside a private mount
# namespace: unshare --mount --propagation private full-disk.sh APP_DIR
B=$1
H=$(mktemp -d); trap 'umount $H/config 2>/dev/null; rm -rf $H' EXIT
mkdir -p $H/config $H/run $H/data; chmod 700 $H/run
mount -t tmpfs -o size=256k hostile $H/config
export QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME=$H/config XDG_DATA_HOME=$H/data XDG_RUNTIME_DIR=$H/run
cfg=$H/config/Quorvix; mkdir -p $cfg
python3 - $cfg/registry.txt "$B/stikora" <<'PY'
import sys
o=open(sys.argv[1],'w')
o.write('Quorvix registry 1\n[HKEY_CLASSES_ROOT\\Stikora.Note\\Shell\\Open\\Command]\n@=sz:"\\"%s\\" %%1\\0"\n' % sys.argv[2])
for k in ['HKEY_CURRENT_USER\\Software','HKEY_CURRENT_USER\\Software\\Microsoft','HKEY_CURRENT_USER\\Software\\Microsoft\\Windows','HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion']:
    o.write('[%s]\n'%k)
o.write('[HKEY_CURRENT_USER\\Software\\Microsoft\\Windows\\CurrentVersion\\RunOnce]\n')
for i in range(1,301):
    o.write('"Stikora.Note.%d"=sz:"\\"%s\\" /home/someone/notes/n%03d.not\\0"\n' % (i, sys.argv[2], i))
o.write('end\n')
PY
cp $cfg/registry.txt $H/before.txt
note=$H/data/my.not; cp "$(dirname "$0")/../../tests/data/notes/shopping.not" $note
# leave 20 KB free
dd if=/dev/zero of=$H/config/filler bs=4k count=1000 2>/dev/null
avail=$(df -B1 --output=avail $H/config | tail -1); dd if=/dev/zero of=$H/config/filler bs=1 count=0 seek=$(( $(stat -c %s $H/config/filler) - (20*1024 - avail) )) 2>/dev/null
truncate -s $(( $(stat -c %s $H/config/filler) - 20*1024 + $(df -B1 --output=avail $H/config | tail -1) )) $H/config/filler 2>/dev/null
echo "store $(stat -c %s $cfg/registry.txt) bytes, free $(df -B1 --output=avail $H/config | tail -1) bytes"
$B/stikora $note > $H/err 2>&1 & p=$!
for i in $(seq 100); do [[ -e $H/run/stikora-notes-$(id -u)/note-$p.lock ]] && break; sleep 0.05; done
sleep 0.5; kill $p; wait $p
echo "after SIGTERM: store $(stat -c %s $cfg/registry.txt) bytes, same as before: $(cmp -s $cfg/registry.txt $H/before.txt && echo yes || echo no); stderr: $(tr '\n' ' ' < $H/err | head -c 200)"
rm -f $H/config/filler
$B/stikora > $H/err 2>&1 & p=$!; sleep 1.5; kill $p; wait $p
echo "next start: stderr: '$(tr '\n' ' ' < $H/err | head -c 160)'; entries in store: $(grep -c 'Stikora.Note' $cfg/registry.txt)"
