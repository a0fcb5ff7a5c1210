#!/usr/bin/env bash
# The Debian package as a user gets it: built (scripts/package.sh, lintian without errors), its
# desktop entry, AppStream metadata and manual pages validated, installed with apt on this
# machine, a few end-to-end tests run against /usr/bin/stikora on a private Xvfb, then purged
# with what the install brought in, and nothing of it may be left. Installing changes the
# system's desktop and MIME databases, which the other tests must not see: CI runs this after
# them. The package is purged at the end whatever failed; a machine that has a stikora package
# installed already is left alone.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
"$root/scripts/setup.sh" test
sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)
if dpkg-query -W -f='${Status}' stikora 2>/dev/null | grep -q 'ok installed'; then
  echo "test-package: skipped: a stikora package is installed on this machine already"
  exit 0
fi

"$root/scripts/package.sh"
version=$(dpkg-parsechangelog -S Version)
deb=$root/build/stikora_${version}_$(dpkg --print-architecture).deb
work=$root/build/package
failures=0
check() { # check WHAT COMMAND...: runs COMMAND, prints its output, counts a failure
  local what=$1
  shift
  echo "test-package: $what"
  if "$@"; then echo "   ok"; else echo "   FAILED: $what"; failures=$((failures + 1)); fi
}

# The package's own files, before it is installed.
contents=$work/contents
rm -rf "$contents"
dpkg-deb -x "$deb" "$contents"
id=example.stikora.Stikora
check "desktop-file-validate" desktop-file-validate "$contents/usr/share/applications/$id.desktop"
check "appstreamcli validate --no-net" appstreamcli validate --no-net \
  "$contents/usr/share/metainfo/$id.metainfo.xml"
man_clean() { # groff's warnings fail a page
  local out
  out=$(MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 -Z "$1" 2>&1 >/dev/null)
  [[ -z $out ]] || { echo "$out"; return 1; }
  man -l "$1" | head -4
}
for page in stikora stikora-runonce; do
  check "man -l $page.1" man_clean "$contents/usr/share/man/man1/$page.1.gz"
done

# Installed with apt: what it brings in besides the package is noted, to go again with it.
installed_packages() { dpkg-query -W -f='${db:Status-Abbrev} ${Package}\n' | sed -n 's/^ii  *//p' | sort; }
installed_packages >"$work/before.txt"
purge() {
  local rc=$? extra
  trap - EXIT
  set +e
  extra=$(installed_packages | comm -13 "$work/before.txt" - | grep -vx stikora)
  echo "test-package: purging stikora${extra:+ and what it brought: $(echo $extra)}"
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get purge -y -qq stikora $extra >"$work/purge.log" 2>&1 ||
    { cat "$work/purge.log"; rc=1; }
  exit "$rc"
}
trap purge EXIT
echo "test-package: apt install $deb"
"${sudo[@]}" apt-get update -qq
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -qq "$deb" >"$work/install.log" 2>&1 ||
  { cat "$work/install.log"; exit 1; }
installed_packages | comm -13 "$work/before.txt" - >"$work/installed.txt"
echo "test-package: installed $(tr '\n' ' ' <"$work/installed.txt")"
dpkg -L stikora | sort >"$work/files.txt"

# The installed note on a private Xvfb under openbox: it starts, Help opens the installed guide,
# the first start associates the type without copies for the user, the desktop's openers start it.
export STIKORA_BIN=/usr/bin/stikora STIKORA_DATA=/usr/share/stikora E2E_WM=openbox \
  E2E_ARTIFACTS=$work/e2e-artifacts
for script in tests/e2e/test_startup.sh tests/e2e/test_help.sh tests/e2e/test_first_start.sh \
  tests/e2e/installed_open.sh; do
  check "$script against $STIKORA_BIN" timeout 180 bash "$script"
done

# Removed and purged: no file of the package is left, and the system's databases forget it.
trap - EXIT
echo "test-package: apt purge"
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get purge -y -qq stikora >"$work/purge.log" 2>&1 ||
  { cat "$work/purge.log"; failures=$((failures + 1)); }
left() {
  local path found=0
  while IFS= read -r path; do
    [[ $path == /. ]] && continue
    if [[ -L $path || -f $path ]] || { [[ -d $path ]] && [[ $path == *stikora* ]]; }; then
      echo "left: $path"
      found=1
    fi
  done <"$work/files.txt"
  if grep -rqs 'x-stikora-note' /usr/share/mime/globs2 /usr/share/applications/mimeinfo.cache; then
    echo "left: the note type in the system's MIME or desktop database"
    found=1
  fi
  return "$found"
}
check "nothing of the package left after purge" left
extra=$(grep -vx stikora "$work/installed.txt" || true)
if [[ -n $extra ]]; then
  echo "test-package: purging what the install brought: $(echo $extra)"
  DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get purge -y -qq $extra >"$work/purge.log" 2>&1 ||
    { cat "$work/purge.log"; failures=$((failures + 1)); }
fi

if ((failures > 0)); then
  echo "test-package: $failures checks failed"
  exit 1
fi
echo "test-package: passed"
