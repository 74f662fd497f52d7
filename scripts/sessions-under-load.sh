#!/usr/bin/env bash
# Runs the session tests (the Linux program and the 64-bit Windows program driven through the X
# server with xdotool) many times while every core is busy, and counts how many passed: typed
# input must not depend on the machine's speed. Uses the builds the test command made
# (build/tests-sanitized, build/windows-x86_64) and loads the machine with stress-ng.
#
# Usage: scripts/sessions-under-load.sh [ROUNDS]   (default 20)
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1
# shellcheck source=scripts/lib/wine.sh
source scripts/lib/wine.sh

rounds=${1:-20}
[[ "$rounds" =~ ^[1-9][0-9]*$ ]] || { echo "ROUNDS must be a positive number" >&2; exit 2; }
command -v stress-ng >/dev/null || { echo "stress-ng is missing (Debian package stress-ng)" >&2; exit 1; }
for dir in build/tests-sanitized build/windows-x86_64; do
  [[ -f "$dir/CTestTestfile.cmake" ]] || { echo "no build in $dir: run scripts/test.sh first" >&2; exit 1; }
done

# Each session test starts a display of its own.
unset DISPLAY
mkdir -p build/logs
wine_env build/windows-prefix
stress_pid=""
cleanup() {
  [[ -n "$stress_pid" ]] && kill "$stress_pid" 2>/dev/null
  wine_server_stop
}
trap cleanup EXIT

wine_server_start || { echo "starting the Wine server in $WINEPREFIX failed" >&2; exit 1; }
stress-ng --cpu "$(nproc)" --io 1 --quiet --timeout 2h >/dev/null 2>&1 &
stress_pid=$!

passed=0
failed=0
for ((round = 1; round <= rounds; round++)); do
  for test in "build/tests-sanitized x11_session" "build/windows-x86_64 win32_session"; do
    if ctest --test-dir "${test% *}" -R "^${test#* }\$" --output-on-failure \
      >"build/logs/load-${test#* }-$round.log" 2>&1; then
      passed=$((passed + 1))
    else
      failed=$((failed + 1))
      echo "round $round: ${test#* } FAILED (build/logs/load-${test#* }-$round.log)"
    fi
  done
  echo "round $round of $rounds: $passed passed, $failed failed so far (load $(cut -d' ' -f1 /proc/loadavg))"
done
echo "$passed passed, $failed failed"
((failed == 0))
