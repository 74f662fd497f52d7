#!/usr/bin/env bash
# The Windows stage of the test command, also callable alone. Builds the 64-bit (x86_64) program
# and its tests (scripts/build-windows.sh, warnings as errors) and runs them under Wine's 64-bit
# loader in the prefix build/windows-prefix. Meanwhile it builds the 32-bit (i686) program and its
# tests and runs them under emulated i386 Wine (scripts/test-windows32.sh, unless
# ZELVANE_SKIP_EMU32=1), and inspects the 32-bit program (ctest -L pe); then packages both
# programs and installs, upgrades and removes the installer packages in the prefix. The last line
# sums up: "Total: N passed, N failed"; a failed step (packages, build, prefix) counts as one
# failure. Exits non-zero on any.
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
# shellcheck source=scripts/lib/wine.sh
source scripts/lib/wine.sh
# shellcheck source=scripts/lib/xvfb.sh
source scripts/lib/xvfb.sh

passed=0
failed=0
wine_env build/windows-prefix
display_dir=$(mktemp -d)
# The stripped programs stay in the build folder too (scripts/build-windows.sh).
export ZELVANE_WINDOWS_DIST=build/windows-dist

step_failed() {
  echo "FAILED: $*" >&2
  failed=$((failed + 1))
}

finish() {
  [[ -n "${i686_pid:-}" ]] && kill "$i686_pid" 2>/dev/null
  wine_server_stop
  xvfb_stop
  rm -rf "$display_dir"
  echo "Total: $passed passed, $failed failed"
  exit $((failed == 0 ? 0 : 1))
}
trap finish EXIT
trap 'step_failed "interrupted"; exit 1' INT TERM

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

# The i686 build runs beside the x86_64 tests, at a lower priority (their waits are for the
# program, not for the processor), and then the 32-bit stage, which runs its tests under
# emulation (scripts/test-windows32.sh); without that stage (ZELVANE_SKIP_EMU32=1) only what is
# inspected is built. The packages wait for the build's end.
emu32=1
[[ "${ZELVANE_SKIP_EMU32:-}" == 1 ]] && emu32=0
i686_pid=""
i686_status=""
i686_log=build/windows-i686.log
i686_status_file=build/windows-i686.status
emu32_log=build/windows32-test.log
i686_job() {
  local status=0 targets=""
  ((emu32)) || targets="zelvane calc_tests vcl_tests pe_probe_import pe_probe_unhardened public_headers_with_windows_h"
  nice -n 10 env ZELVANE_WINDOWS_TARGETS="$targets" scripts/build-windows.sh i686 \
    >"$i686_log" 2>&1 || status=$?
  echo "$status" >"$i686_status_file"
  if ((status == 0 && emu32)); then
    scripts/test-windows32.sh >"$emu32_log" 2>&1
  fi
}
start_i686_job() {
  mkdir -p build
  rm -f "$i686_status_file" "$emu32_log"
  i686_job </dev/null &
  i686_pid=$!
}

# True when the i686 build succeeded; shows its output once.
i686_built() {
  if [[ -z "$i686_status" ]]; then
    while [[ ! -s "$i686_status_file" ]] && kill -0 "$i686_pid" 2>/dev/null; do
      sleep 1
    done
    i686_status=$(cat "$i686_status_file" 2>/dev/null || echo 1)
    echo "=== windows-i686: build"
    cat "$i686_log"
    ((i686_status == 0)) || step_failed "the i686 build"
  fi
  ((i686_status == 0))
}

start=$SECONDS
echo "=== windows-x86_64: build"
x86_64_built=1
scripts/build-windows.sh x86_64 || { step_failed "the x86_64 build"; x86_64_built=0; }
echo "--- the x86_64 build took $((SECONDS - start)) s"
((quick)) || start_i686_job

if ((x86_64_built)); then
  echo "=== windows-x86_64: test under Wine"
  start=$SECONDS
  if ! scripts/wine-prefix.sh "$WINEPREFIX"; then
    step_failed "making the Wine prefix"
  else
    if grep -q '^ZELVANE_BACKEND:STRING=win32$' build/windows-x86_64/CMakeCache.txt; then
      xvfb_start "$display_dir" || step_failed "starting Xvfb"
    else
      unset DISPLAY
    fi
    if wine_server_start; then
      if ((quick)); then
        run_ctest windows-x86_64 -L unit --parallel "$(nproc)"
      else
        run_ctest windows-x86_64 --parallel "$(nproc)"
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
  if ((emu32)); then
    wait "$i686_pid"
    i686_pid=""
    echo "=== windows-i686: the 32-bit stage (scripts/test-windows32.sh)"
    cat "$emu32_log"
    add_total "$emu32_log" || step_failed "the 32-bit stage printed no result"
  else
    echo "=== windows-i686: tests under emulation skipped (ZELVANE_SKIP_EMU32=1)"
  fi
fi
