#!/usr/bin/env bash
# The 32-bit Windows stage of the test command, also callable alone: runs the i686 build's tests
# (build/windows-i686, every test but the inspection labelled "pe") and the xdotool session test
# against dist/windows/zelvane-32.exe as shipped (with the i686 window probe), under Debian's i386 Wine in user-mode emulation:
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
# shellcheck source=scripts/wine-stage.sh
source scripts/wine-stage.sh

if [[ "${ZELVANE_SKIP_EMU32:-}" == 1 ]]; then
  echo "windows-i686 under emulation: skipped (ZELVANE_SKIP_EMU32=1)"
  echo "Total: 0 passed, 0 failed"
  exit 0
fi

passed=0
failed=0
stage_start=$SECONDS
emu=$PWD/build/emu32
wine=$emu/bin/wine
wineserver=$emu/bin/wineserver
binfmt=/proc/sys/fs/binfmt_misc
entry=$binfmt/qemu-i386
interpreter=$emu/qemu/i386-binfmt-P
registered=0
mounted_binfmt=0
export WINEPREFIX=$PWD/build/windows32-prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export ZELVANE_WINE=$wine ZELVANE_WINESERVER=$wineserver

step_failed() {
  echo "FAILED: $*" >&2
  failed=$((failed + 1))
}

unregister() {
  if ((registered)); then
    echo -1 >"$entry" 2>/dev/null
    registered=0
  fi
  # The file system goes too when this stage mounted it and nothing else was registered since.
  if ((mounted_binfmt)); then
    local other
    for other in "$binfmt"/*; do
      [[ $other == "$binfmt/register" || $other == "$binfmt/status" ]] || return 0
    done
    umount "$binfmt" 2>/dev/null && mounted_binfmt=0
  fi
}

finish() {
  stop_wine_stage
  unregister
  echo "--- the 32-bit stage took $((SECONDS - stage_start)) s"
  echo "Total: $passed passed, $failed failed"
  exit $((failed == 0 ? 0 : 1))
}
trap finish EXIT
trap 'step_failed "interrupted"; exit 1' INT TERM

# Every i386 program of the machine runs through the emulator while the entry is registered: a
# 32-bit ELF executable (the magic and mask of Debian's qemu-user packages). F opens the
# interpreter now, so that it also serves inside the tree's chroot; P keeps the program's argv[0].
register() {
  if [[ $(id -u) -ne 0 ]]; then
    echo "windows-i686 under emulation: needs root for binfmt_misc (set ZELVANE_SKIP_EMU32=1 to skip it)" >&2
    return 1
  fi
  if [[ ! -e "$binfmt/register" ]]; then
    if [[ ! -d "$binfmt" ]] || ! mount -t binfmt_misc binfmt_misc "$binfmt" 2>/dev/null; then
      echo "windows-i686 under emulation: this kernel offers no binfmt_misc (set ZELVANE_SKIP_EMU32=1 to skip it)" >&2
      return 1
    fi
    mounted_binfmt=1
  fi
  if [[ -e "$entry" ]]; then
    # Left by an earlier run of this stage that was killed: replaced. Anyone else's stays.
    if grep -qx "interpreter $interpreter" "$entry"; then
      echo -1 >"$entry"
    else
      echo "windows-i686 under emulation: $entry is registered by another program: $(grep interpreter "$entry")" >&2
      return 1
    fi
  fi
  local magic='\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00'
  local mask='\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff'
  printf ':qemu-i386:M::%s:%s:%s:OPF' "$magic" "$mask" "$interpreter" >"$binfmt/register" ||
    return 1
  registered=1
  # The emulator runs a program of the tree.
  timeout 60 tests/lib/emu32-run.sh /usr/bin/true ||
    { echo "an i386 program of the tree does not run through $interpreter" >&2; return 1; }
}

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
start_xvfb || { step_failed "starting Xvfb"; exit 1; }
start_wine 180 || { step_failed "starting the emulated Wine server and services"; exit 1; }
echo "--- prefix and Wine's start took $((SECONDS - start)) s"

start=$SECONDS
log=build/windows-i686/ctest-emu32.log
run_ctest build/windows-i686 -LE pe -V --timeout 240 >"$log" 2>&1
ctest_status=$?
summarize_ctest "$log"
if ((ctest_status != 0)); then
  echo "--- the failed tests' output (the whole log: $log)"
  grep -E -A40 '\*\*\*Failed|\*\*\*Timeout|\*\*\*Exception|\[  FAILED  \]' "$log" | head -n 200
fi
echo "--- tests took $((SECONDS - start)) s"

echo "=== windows-i686: the session test against dist/windows/zelvane-32.exe"
start=$SECONDS
if tests/win32/session_test.sh dist/windows/zelvane-32.exe tests/calc/data/example_sheet.txt \
  build/windows-i686/tests/win32/window_probe.exe; then
  passed=$((passed + 1))
else
  step_failed "the session test against zelvane-32.exe"
fi
echo "--- session took $((SECONDS - start)) s"
