#!/usr/bin/env bash
# The Windows stage of the test command, also callable alone: builds the Windows programs
# (scripts/build-windows.sh, warnings as errors), runs the x86_64 build's tests under Wine's
# 64-bit loader in the prefix build/windows-prefix, and inspects the i686 build's programs, which
# cannot run on this machine kind (ctest -L pe); then packages both programs and installs,
# upgrades and removes the installer packages in the prefix. The last line sums up: "Total: N
# passed, N failed"; a failed step (packages, build, prefix) counts as one failure. Exits
# non-zero on any.
#
# Nothing is written outside the build folder: WINEPREFIX is always set.
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1
# shellcheck source=scripts/ctest-counts.sh
source scripts/ctest-counts.sh

passed=0
failed=0
wine=/usr/lib/wine/wine64
wineserver=/usr/lib/wine/wineserver
export WINEPREFIX=$PWD/build/windows-prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
xvfb_pid=""
server_started=0

step_failed() {
  echo "FAILED: $*" >&2
  failed=$((failed + 1))
}

finish() {
  if ((server_started)); then
    "$wineserver" -k 2>/dev/null
    timeout 30 "$wineserver" -w 2>/dev/null
  fi
  if [[ -n "$xvfb_pid" ]]; then
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
  fi
  echo "Total: $passed passed, $failed failed"
  exit $((failed == 0 ? 0 : 1))
}
trap finish EXIT
trap 'step_failed "interrupted"; exit 1' INT TERM

# Window tests need an X server for Wine's display driver; the console tests need none.
start_xvfb() {
  local display_file
  display_file=$(mktemp) || return 1
  Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3>"$display_file" >/dev/null 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 150); do
    grep -qs '^[0-9][0-9]*$' "$display_file" && break
    sleep 0.1
  done
  DISPLAY=":$(head -n 1 "$display_file")"
  rm -f "$display_file"
  [[ "$DISPLAY" != ":" ]] && export DISPLAY
}

# The server and Wine's services start here, their output on /dev/null: services first started
# inside a ctest test keep ctest's output pipe open, and ctest never returns.
start_wine() {
  "$wineserver" -p >/dev/null 2>&1 </dev/null || return 1
  server_started=1
  timeout --kill-after=5 60 "$wine" wineboot >/dev/null 2>&1 </dev/null
}

# Both programs packaged into the build folder, then the installer packages installed, upgraded
# and removed in the prefix, with the server and display the tests use.
test_packages() {
  local packages=build/windows-packages
  echo "=== windows: packages installed, upgraded and removed under Wine"
  if ZELVANE_PACKAGE_DIR=$packages scripts/package-windows.sh --no-build &&
    tests/win32/msi_test.sh "$packages" build/windows-x86_64/app/zelvane.exe; then
    passed=$((passed + 1))
  else
    step_failed "the Windows packages"
  fi
}

if ! scripts/install-deps.sh windows; then
  step_failed "installing the Windows packages"
  exit 1
fi

start=$SECONDS
echo "=== windows: build"
x86_64_built=1
i686_built=1
scripts/build-windows.sh x86_64 || { step_failed "the x86_64 build"; x86_64_built=0; }
scripts/build-windows.sh i686 || { step_failed "the i686 build"; i686_built=0; }
echo "--- builds took $((SECONDS - start)) s"

if ((x86_64_built)); then
  echo "=== windows-x86_64: test under Wine"
  start=$SECONDS
  if ! scripts/wine-prefix.sh "$WINEPREFIX"; then
    step_failed "making the Wine prefix"
  else
    if grep -q '^ZELVANE_BACKEND:STRING=win32$' build/windows-x86_64/CMakeCache.txt; then
      start_xvfb || step_failed "starting Xvfb"
    else
      unset DISPLAY
    fi
    if start_wine; then
      run_ctest build/windows-x86_64 --parallel "$(nproc)" --timeout 120
      ((i686_built)) && test_packages
    else
      step_failed "starting the Wine server and services"
    fi
  fi
  echo "--- prefix and tests took $((SECONDS - start)) s"
fi

if ((i686_built)); then
  echo "=== windows-i686: inspect the programs"
  # Only the inspection's folder: the other folders' test lists are read by running the programs.
  run_ctest build/windows-i686/tests/win32 -L pe
fi
