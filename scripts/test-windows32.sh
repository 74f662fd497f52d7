#!/usr/bin/env bash
# The 32-bit Windows stage of the test command, also callable alone: runs the i686 build's tests
# (build/windows-i686, every test but the inspection labelled "pe") and the xdotool session test
# against the stripped zelvane-32.exe as shipped (build/windows-dist; with the i686 window probe), under Debian's i386 Wine in user-mode emulation:
# this machine kind executes no i386 code itself. It builds what is missing
# (scripts/build-windows.sh i686), prepares the emulator and the i386 Wine tree in build/emu32
# (scripts/emu32-setup.sh; a later run reuses them), registers the emulator for i386 programs
# with binfmt_misc for the run only (removed on every exit path) and uses a Wine prefix of its
# own, build/windows32-prefix. The last line sums up: "Total: N passed, N failed"; a failed step
# counts as one failure. Exits non-zero on any.
#
# binfmt_misc needs root and a kernel that has it; without either the stage says so and fails.
# Environment: ZELVANE_SKIP_EMU32=1 skips the stage (counting nothing).
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1
# shellcheck source=scripts/ctest-counts.sh
source scripts/ctest-counts.sh
# shellcheck source=scripts/lib/wine.sh
source scripts/lib/wine.sh
# shellcheck source=scripts/lib/xvfb.sh
source scripts/lib/xvfb.sh

if [[ "${ZELVANE_SKIP_EMU32:-}" == 1 ]]; then
  echo "windows-i686 under emulation: skipped (ZELVANE_SKIP_EMU32=1)"
  echo "Total: 0 passed, 0 failed"
  exit 0
fi

passed=0
failed=0
stage_start=$SECONDS
emu=$PWD/build/emu32
# shellcheck source=scripts/lib/binfmt-i386.sh
source scripts/lib/binfmt-i386.sh
wine_emu32
wine_env build/windows32-prefix
display_dir=$(mktemp -d)
# The stripped program is built into the build folder (scripts/build-windows.sh).
export ZELVANE_WINDOWS_DIST=build/windows-dist

step_failed() {
  echo "FAILED: $*" >&2
  failed=$((failed + 1))
}

finish() {
  wine_server_stop
  xvfb_stop
  rm -rf "$display_dir"
  unregister
  echo "--- the 32-bit stage took $((SECONDS - stage_start)) s"
  echo "Total: $passed passed, $failed failed"
  exit $((failed == 0 ? 0 : 1))
}
trap finish EXIT
trap 'step_failed "interrupted"; exit 1' INT TERM

# The tests of one ctest run in a short table: each test's result line and, for a program that
# runs as one test, its own counts (GoogleTest's summary lines).
summarize_ctest() {
  grep -E '^ *[0-9]+/[0-9]+ Test +#|^[0-9]+: \[  (PASSED  |SKIPPED |FAILED  )\] ([2-9]|[1-9][0-9]+) test|tests passed' "$1" |
    sed -E 's/^[0-9]+: /      /; s/  # GetParam\(\) = [^*]*( \*\*\*| [A-Z])/\1/; s/ ?\.{3,} ?/ /'
}

if ! scripts/install-deps.sh windows32; then
  step_failed "installing the Windows packages"
  exit 1
fi

echo "=== windows-i686: build"
scripts/build-windows.sh i686 || { step_failed "the i686 build"; exit 1; }

echo "=== windows-i686: the emulator and the i386 Wine tree (build/emu32)"
start=$SECONDS
scripts/emu32-setup.sh "$emu" || { step_failed "preparing the emulator and the i386 Wine tree"; exit 1; }
echo "--- set-up took $((SECONDS - start)) s"
register || { step_failed "registering the i386 emulator with binfmt_misc"; exit 1; }

echo "=== windows-i686: test under emulated i386 Wine"
start=$SECONDS
scripts/wine-prefix.sh "$WINEPREFIX" || { step_failed "making the 32-bit Wine prefix"; exit 1; }
xvfb_start "$display_dir" || { step_failed "starting Xvfb"; exit 1; }
wine_server_start 180 || { step_failed "starting the emulated Wine server and services"; exit 1; }
echo "--- prefix and Wine's start took $((SECONDS - start)) s"

start=$SECONDS
log=build/windows-i686/ctest-emu32.log
run_ctest windows-i686 -V >"$log" 2>&1
ctest_status=$?
summarize_ctest "$log"
if ((ctest_status != 0)); then
  echo "--- the failed tests' output (the whole log: $log)"
  grep -E -A40 '\*\*\*Failed|\*\*\*Timeout|\*\*\*Exception|\[  FAILED  \]' "$log" | head -n 200
fi
echo "--- tests took $((SECONDS - start)) s"

echo "=== windows-i686: the session test against $ZELVANE_WINDOWS_DIST/zelvane-32.exe"
start=$SECONDS
if tests/win32/session_test.sh "$ZELVANE_WINDOWS_DIST/zelvane-32.exe" tests/calc/data/example_sheet.txt \
  build/windows-i686/tests/win32/window_probe.exe; then
  passed=$((passed + 1))
else
  step_failed "the session test against zelvane-32.exe"
fi
echo "--- session took $((SECONDS - start)) s"
