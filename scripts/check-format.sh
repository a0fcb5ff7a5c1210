#!/usr/bin/env bash
# Every C++ source of the tree is laid out as .clang-format says; a file that is not fails the
# run with the lines clang-format would change. `scripts/check-format.sh --fix` formats them.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/setup.sh test
mapfile -t sources < <(git ls-files '*.cpp' '*.h')
if [[ ${1:-} == --fix ]]; then
  clang-format -i "${sources[@]}"
  exit 0
fi
clang-format --dry-run --Werror "${sources[@]}"
echo "check-format: ${#sources[@]} files as .clang-format says"
