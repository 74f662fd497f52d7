#!/usr/bin/env bash
# Builds everything and runs every test twice: a plain build, then one under AddressSanitizer
# and UndefinedBehaviorSanitizer; then the Windows stage (scripts/test-windows.sh: the Windows
# builds, their tests under Wine and the inspection of the 32-bit programs); then fuzzes the
# calculation for a bounded time (counted as one more test). A failed build counts as one failed
# test and the other stages still run. Exits non-zero on any failure; the last line sums up
# every stage, whatever happened.
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1
# shellcheck source=scripts/ctest-counts.sh
source scripts/ctest-counts.sh

jobs=$(nproc)
passed=0
failed=0

finish() {
  if ((failed != 0)); then
    echo "FAILED: see the failures above" >&2
  fi
  echo "Total: $passed passed, $failed failed"
  exit $((failed == 0 ? 0 : 1))
}
trap finish EXIT
trap 'echo "interrupted" >&2; failed=$((failed + 1)); exit 1' INT TERM

if ! scripts/install-deps.sh test; then
  echo "installing the test packages failed" >&2
  failed=$((failed + 1))
  exit 1
fi

run_suite() {
  local name=$1
  shift
  local dir="build/$name"
  echo "=== $name: configure and build"
  if ! cmake -S . -B "$dir" -G Ninja -DZELVANE_WERROR=ON "$@" >/dev/null ||
    ! cmake --build "$dir" --parallel "$jobs"; then
    echo "$name: the build failed" >&2
    failed=$((failed + 1))
    return
  fi
  echo "=== $name: test"
  run_ctest "$dir" --parallel "$jobs" || true
}

run_suite tests -DCMAKE_BUILD_TYPE=Debug
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  run_suite tests-sanitized -DCMAKE_BUILD_TYPE=Debug -DZELVANE_SANITIZE=ON

# The Windows stage prints its own closing "Total:" line, which joins the counts here.
echo "=== windows"
mkdir -p build
scripts/test-windows.sh | tee build/windows-test.log
windows_counts=$(sed -n 's/^Total: \([0-9]*\) passed, \([0-9]*\) failed$/\1 \2/p' \
  build/windows-test.log | tail -n 1)
if [[ -n "$windows_counts" ]]; then
  passed=$((passed + ${windows_counts% *}))
  failed=$((failed + ${windows_counts#* }))
else
  echo "windows: the stage printed no result" >&2
  failed=$((failed + 1))
fi

echo "=== fuzzing"
if scripts/fuzz.sh; then
  passed=$((passed + 1))
else
  failed=$((failed + 1))
fi
