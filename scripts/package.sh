#!/usr/bin/env bash
# Builds the Debian package build/stikora_<version>_<arch>.deb with dpkg-buildpackage from
# debian/, in a copy of the sources under build/package/ (dpkg-buildpackage writes its
# products beside the source folder), and runs lintian on it: any error fails the script.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
"$root/scripts/setup.sh" package

version=$(sed -n 's/^project(Stikora VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
changelog=$(dpkg-parsechangelog -S Version)
if [[ $version != "$changelog" ]]; then
  echo "package: debian/changelog is at $changelog, the project (CMakeLists.txt) at $version" >&2
  exit 1
fi
arch=$(dpkg --print-architecture)
work=$root/build/package
source=$work/stikora-$version
rm -rf "$work"
mkdir -p "$source"
# The sources as they are in the work tree: what git tracks and what it would (not the
# ignored build folders); a copy of a tree without git takes everything but the build folders.
if git rev-parse --is-inside-work-tree > /dev/null 2>&1; then
  git ls-files -z --cached --others --exclude-standard |
    while IFS= read -r -d '' f; do [[ -e $f || -L $f ]] && printf '%s\0' "$f"; done |
    xargs -0 cp -a --parents -t "$source"
else
  tar --exclude='./build*' --exclude=./.git -cf - . | tar -xf - -C "$source"
fi

echo "package: dpkg-buildpackage in $source"
(cd "$source" && dpkg-buildpackage -b -us -uc -j"${JOBS:-$(nproc)}") > "$work/build.log" 2>&1 || {
  tail -15 "$work/build.log" >&2
  echo "package: dpkg-buildpackage failed; the whole log is $work/build.log" >&2
  exit 1
}
deb=stikora_${version}_${arch}.deb
mv "$work/$deb" "$root/build/$deb"
echo "package: build/$deb"

# lintian: the tags it finds, each with its explanation at the first sighting.
echo "package: lintian"
lintian --info --display-info --pedantic --show-overrides --tag-display-limit 0 "$root/build/$deb" |
  tee "$work/lintian.txt"
if grep -q '^E: ' "$work/lintian.txt"; then
  echo "package: lintian found errors" >&2
  exit 1
fi
