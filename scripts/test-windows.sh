#!/usr/bin/env bash
# The Windows stage of the test command, also callable alone. Builds the 64-bit (x86_64) program
# and its tests (scripts/build-windows.sh, warnings as errors) and runs them under Wine's 64-bit
# loader in the prefix build/windows-prefix; meanwhile builds the 32-bit (i686) program, which
# this machine kind cannot run, and inspects it (ctest -L pe); then packages both programs and
# installs, upgrades and removes the installer packages in the prefix. The last line sums up:
# "Total: N passed, N failed"; a failed step (packages, build, prefix) counts as one failure.
# Exits non-zero on any.
#
# Usage: scripts/test-windows.sh [--quick]
#   --quick   only the 64-bit build's unit-test programs (no window scenarios, session, packages
#             or 32-bit build)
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
  [[ -n "${i686_pid:-}" ]] && kill "$i686_pid" 2>/dev/null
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

# Window tests need an X server for Wine's display driver; the console tests need none. The
# server keeps its state when its last client leaves (-noreset): the session test's keyboard
# layout must outlive the tool that set it.
start_xvfb() {
  local display_file
  display_file=$(mktemp) || return 1
  Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 1024x768x24 3>"$display_file" >/dev/null 2>&1 &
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
  # A server left running in this prefix (by a run that was killed, say) is ended first.
  "$wineserver" -k 2>/dev/null
  timeout 30 "$wineserver" -w 2>/dev/null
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

quick=0
case "${1:-}" in
  --quick) quick=1 ;;
  "") ;;
  *) echo "usage: $0 [--quick]" >&2; exit 2 ;;
esac

if ! scripts/install-deps.sh windows; then
  step_failed "installing the Windows packages"
  exit 1
fi

# The i686 build: only what is inspected. It runs beside the x86_64 tests, at a lower priority
# (their waits are for the program, not for the processor); the packages wait for its end.
i686_pid=""
i686_log=build/windows-i686.log
start_i686_build() {
  mkdir -p build
  nice -n 10 env ZELVANE_WINDOWS_TARGETS="zelvane calc_tests vcl_tests pe_probe_import
    public_headers_with_windows_h" scripts/build-windows.sh i686 >"$i686_log" 2>&1 &
  i686_pid=$!
}

# True when the i686 build succeeded; shows its output once.
i686_built() {
  local status=0
  if [[ -n "$i686_pid" ]]; then
    wait "$i686_pid" || status=$?
    echo "=== windows-i686: build"
    cat "$i686_log"
    i686_pid=""
    ((status == 0)) || step_failed "the i686 build"
    i686_status=$status
  fi
  ((${i686_status:-1} == 0))
}

start=$SECONDS
echo "=== windows-x86_64: build"
x86_64_built=1
scripts/build-windows.sh x86_64 || { step_failed "the x86_64 build"; x86_64_built=0; }
echo "--- the x86_64 build took $((SECONDS - start)) s"
((quick)) || start_i686_build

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
      if ((quick)); then
        run_ctest build/windows-x86_64 -L unit --parallel "$(nproc)" --timeout 120
      else
        run_ctest build/windows-x86_64 --parallel "$(nproc)" --timeout 120
        i686_built && test_packages
      fi
    else
      step_failed "starting the Wine server and services"
    fi
  fi
  echo "--- prefix and tests took $((SECONDS - start)) s"
fi

if ! ((quick)) && i686_built; then
  echo "=== windows-i686: inspect the programs"
  # Only the inspection's folder: the other folders' test lists are read by running the programs.
  run_ctest build/windows-i686/tests/win32 -L pe
fi
