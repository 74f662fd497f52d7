#!/usr/bin/env bash
# Builds everything and runs every test twice: a plain build, then one under AddressSanitizer
# and UndefinedBehaviorSanitizer; then fuzzes the calculation for a bounded time. Exits non-zero
# on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh test

jobs=$(nproc)
status=0
run_suite() {
  local name=$1
  shift
  local dir="build/$name"
  echo "=== $name: configure and build"
  cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
  cmake --build "$dir" --parallel "$jobs"
  echo "=== $name: test"
  if ! ctest --test-dir "$dir" --output-on-failure --parallel "$jobs"; then
    status=1
  fi
}

run_suite tests -DCMAKE_BUILD_TYPE=Debug
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  run_suite tests-sanitized -DCMAKE_BUILD_TYPE=Debug -DZELVANE_SANITIZE=ON

echo "=== fuzzing"
scripts/fuzz.sh || status=1

if [[ $status -ne 0 ]]; then
  echo "FAILED: see the failures above" >&2
fi
exit $status
