#!/usr/bin/env bash
# Builds the libFuzzer targets with clang under AddressSanitizer and UndefinedBehaviorSanitizer
# in build-fuzz/ and runs each for a bounded time (FUZZ_SECONDS, 60 by default). Any crash,
# leak, timeout or broken invariant fails the script; the input that shows it is kept under
# build-fuzz/findings/ to become a fixture in tests/data/fuzz/ with a test.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
seconds=${FUZZ_SECONDS:-60}
build=$root/build-fuzz

"$root/scripts/setup.sh" test
CC=clang-14 CXX=clang++-14 cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DSTIKORA_FUZZ=ON -DSTIKORA_SANITIZE=ON -DBUILD_TESTING=OFF -DSTIKORA_BENCH=OFF \
  -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link" > /dev/null
cmake --build "$build" --target fuzzers --parallel "${JOBS:-8}"

# Seeds: the fixtures of the tests (whole note files; their RTF bodies for the RTF reader)
# and the few hand-made seeds beside the targets.
seed() { # seed TARGET DIR...
  local corpus=$build/corpus/$1
  mkdir -p "$corpus"
  shift
  for dir in "$@"; do
    [[ -d $dir ]] && find "$dir" -maxdepth 2 -type f -size -2M -exec cp -t "$corpus" {} +
  done
  return 0
}
rm -rf "$build/corpus" "$build/findings"
mkdir -p "$build/findings"
seed fuzz_notefile "$root/fuzz/seeds/notefile"
find "$root/tests/data" -name '*.not' -size -2M -exec cp -t "$build/corpus/fuzz_notefile" {} + 2>/dev/null || true
seed fuzz_rtf "$root/fuzz/seeds/rtf"
find "$root/tests/data" -name '*.rtf' -size -2M -exec cp -t "$build/corpus/fuzz_rtf" {} + 2>/dev/null || true
while IFS= read -r -d '' f; do
  tail -n +9 "$f" > "$build/corpus/fuzz_rtf/body-$(basename "$f" .not).rtf"
done < <(find "$root/tests/data" -name '*.not' -size -2M -print0 2>/dev/null)
seed fuzz_store "$root/fuzz/seeds/store"
find "$root/tests/data" -name '*.store' -size -2M -exec cp -t "$build/corpus/fuzz_store" {} + 2>/dev/null || true

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:allocator_may_return_null=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export LSAN_OPTIONS="suppressions=$root/fuzz/lsan.supp:print_suppressions=0"
export QT_QPA_PLATFORM=offscreen

failed=()
while read -r target; do
  [[ -n $target ]] || continue
  dict=()
  case $target in
    fuzz_rtf) dict=(-dict="$root/fuzz/rtf.dict") ;;
    fuzz_notefile) dict=(-dict="$root/fuzz/notefile.dict") ;;
    fuzz_store) dict=(-dict="$root/fuzz/store.dict") ;;
  esac
  log=$build/$target.log
  echo "== $target: ${seconds}s"
  if "$build/fuzz/$target" "$build/corpus/$target" "${dict[@]}" -max_total_time="$seconds" \
      -timeout=10 -rss_limit_mb=2048 -max_len=65536 -print_final_stats=1 \
      -artifact_prefix="$build/findings/$target-" > "$log" 2>&1; then
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log")
    cov=$(grep -o 'cov: [0-9]*' "$log" | tail -1)
    ft=$(grep -o 'ft: [0-9]*' "$log" | tail -1)
    corpus=$(grep -o 'corp: [0-9]*/[0-9]*[a-zA-Z]*' "$log" | tail -1)
    echo "   ok: $runs runs, $cov edges, $ft features, $corpus"
  else
    echo "   FAILED, log: $log"
    grep -E 'ERROR|SUMMARY|runtime error|broken|changed|Test unit written' "$log" | head -20 || true
    failed+=("$target")
  fi
done < "$build/fuzz/targets.txt"

if [[ ${#failed[@]} -gt 0 ]]; then
  echo "fuzz findings in: ${failed[*]} (inputs under $build/findings/)"
  exit 1
fi
echo "fuzz: no findings"
