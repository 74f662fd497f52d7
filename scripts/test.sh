#!/usr/bin/env bash
# Builds everything and runs every test twice: a plain build, then one under AddressSanitizer
# and UndefinedBehaviorSanitizer; then fuzzes the calculation for a bounded time (counted as one
# more test). Exits non-zero on any failure; the last line sums up both test runs and the fuzzing.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh test

jobs=$(nproc)
status=0
passed=0
failed=0
run_suite() {
  local name=$1
  shift
  local dir="build/$name"
  echo "=== $name: configure and build"
  cmake -S . -B "$dir" -G Ninja -DZELVANE_WERROR=ON "$@" >/dev/null
  cmake --build "$dir" --parallel "$jobs"
  echo "=== $name: test"
  if ! ctest --test-dir "$dir" --output-on-failure --parallel "$jobs" | tee "$dir/ctest.log"; then
    status=1
  fi
  # "N% tests passed, F tests failed out of T"
  local counts
  counts=$(sed -n 's/.* tests passed, \([0-9]*\) tests\{0,1\} failed out of \([0-9]*\).*/\1 \2/p' \
    "$dir/ctest.log")
  if [[ -z "$counts" ]]; then
    echo "$name: ctest printed no result" >&2
    status=1
    return
  fi
  failed=$((failed + ${counts% *}))
  passed=$((passed + ${counts#* } - ${counts% *}))
}

run_suite tests -DCMAKE_BUILD_TYPE=Debug
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  run_suite tests-sanitized -DCMAKE_BUILD_TYPE=Debug -DZELVANE_SANITIZE=ON

echo "=== fuzzing"
if scripts/fuzz.sh; then
  passed=$((passed + 1))
else
  failed=$((failed + 1))
  status=1
fi

if [[ $status -ne 0 ]]; then
  echo "FAILED: see the failures above" >&2
fi
echo "Total: $passed passed, $failed failed"
exit $status
