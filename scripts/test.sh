#!/usr/bin/env bash
# The test command. Builds everything and runs every test in stages that run side by side, each
# in build folders of its own, its output in build/logs/STAGE.log and shown as the stage ends.
# Each stage configures, builds and tests through the presets of its name (CMakePresets.json),
# as an IDE does.
# A failed build or set-up step counts as one failed test and the other stages still run. Exits
# non-zero on any failure; the last line sums up every stage, whatever happened.
#
# Usage: scripts/test.sh [--quick] [STAGE...]
# Stages:
#   linux     the Linux program and all its tests, built with AddressSanitizer and
#             UndefinedBehaviorSanitizer (Debug); the fuzz targets' saved inputs are replayed
#   release   a plain Release build: the long-session memory test, whose reading the sanitizers
#             distort, the program's hardening marks, and (ZELVANE_PACKAGE_TEST=1) the Debian
#             package checked (lintian), installed, started, removed
#   windows   scripts/test-windows.sh: both Windows programs built, the 64-bit program's tests
#             and the installer packages under Wine, the 32-bit program inspected
#   fuzz      the fuzz targets built with clang and run for FUZZ_SECONDS (default 20) each
#   reproducible  scripts/check-reproducible.sh: the release made twice and compared byte for
#             byte, and a version change that must reach every released file
# The last two run by default only with CI=true, as continuous integration sets.
# --quick     the inner loop of a change: the linux stage and the Windows unit-test programs
#             under Wine (no window scenarios, packages, 32-bit inspection or release build)
set -uo pipefail
cd "$(dirname "$0")/.." || exit 1
# shellcheck source=scripts/ctest-counts.sh
source scripts/ctest-counts.sh
# shellcheck source=scripts/lib/presets.sh
source scripts/lib/presets.sh

jobs=$(nproc)
quick=0
stages=()
for arg in "$@"; do
  case "$arg" in
    --quick) quick=1 ;;
    linux | release | windows | fuzz | reproducible) stages+=("$arg") ;;
    *) echo "usage: $0 [--quick] [linux|release|windows|fuzz|reproducible]..." >&2; exit 2 ;;
  esac
done
if ((${#stages[@]} == 0)); then
  if ((quick)); then
    stages=(linux windows)
  else
    stages=(linux release windows)
    [[ "${CI:-}" == true ]] && stages+=(fuzz reproducible)
  fi
fi

passed=0
failed=0
logs=build/logs
declare -A stage_of=() started_at=()

finish() {
  # Stages still running when the command is interrupted are ended with it.
  local pid
  for pid in "${!stage_of[@]}"; do kill -- "-$pid" 2>/dev/null; done
  if ((failed != 0)); then
    echo "FAILED: see the failures above" >&2
  fi
  echo "Total: $passed passed, $failed failed"
  exit $((failed == 0 ? 0 : 1))
}
trap finish EXIT
trap 'echo "interrupted" >&2; failed=$((failed + 1)); exit 1' INT TERM

# Every package first: the stages run side by side and must not install at the same time.
deps=(test)
[[ " ${stages[*]} " == *" reproducible "* ]] && deps+=(reproducible)
for dep in "${deps[@]}"; do
  if ! scripts/install-deps.sh "$dep"; then
    echo "installing the $dep packages failed" >&2
    failed=$((failed + 1))
    exit 1
  fi
done

# Compiler output is cached in the build folder only (nothing outside it is written); CMake takes
# the launcher from the environment when it first configures a build folder.
if command -v ccache >/dev/null; then
  export CCACHE_DIR=$PWD/build/ccache CMAKE_CXX_COMPILER_LAUNCHER=ccache
fi

# Each stage runs in a subshell of its own, counts its own results and ends with its "Total:" line.
stage_linux() {
  echo "=== linux: build with AddressSanitizer and UndefinedBehaviorSanitizer"
  # A unity build (sources joined into a few translation units per target) takes about 60% of the
  # processor time; the release stage and the Windows builds compile the program's sources one
  # by one, as shipped, so both ways stay compilable.
  if ! preset_build linux; then
    echo "linux: the build failed" >&2
    failed=$((failed + 1))
    return
  fi
  echo "=== linux: test"
  run_ctest linux --parallel "$jobs" || true
}

stage_release() {
  # Only what its tests need (the presets' targets and tests): installing builds nothing else
  # first. The program's hardening marks are checked here, where FORTIFY is on (not in Debug).
  local build_args=() test_args=()
  if [[ "${ZELVANE_PACKAGE_TEST:-}" == 1 ]]; then
    # The package's manual pages and changelog, and the package's own test.
    build_args=(--target zelvane ui_memory_tests unhardened_probe zelvane_docs)
    test_args=(-R '^LongSession\.|^program_hardening|^package_install$')
  fi
  echo "=== release: build"
  if ! preset_build release "${build_args[@]}"; then
    echo "release: the build failed" >&2
    failed=$((failed + 1))
    return
  fi
  echo "=== release: test"
  run_ctest release "${test_args[@]}" || true
}

# Usage: run_counted NAME COMMAND... — runs a script that ends with its own "Total:" line and adds
# that line's counts; a script that printed none counts as one failure.
run_counted() {
  local out="$logs/$1.out"
  shift
  "$@" | tee "$out"
  add_total "$out" || { echo "$*: printed no result" >&2; failed=$((failed + 1)); }
}

stage_windows() {
  local args=()
  ((quick)) && args=(--quick)
  run_counted windows scripts/test-windows.sh "${args[@]}"
}

stage_fuzz() {
  if scripts/fuzz.sh; then
    passed=$((passed + 1))
  else
    failed=$((failed + 1))
  fi
}

# Two clean releases in clones of their own, without the compiler cache: each must be built anew.
stage_reproducible() {
  run_counted reproducible env -u CMAKE_CXX_COMPILER_LAUNCHER -u CCACHE_DIR \
    scripts/check-reproducible.sh
}

# Usage: start_stage NAME — runs stage_NAME in the background, in a process group of its own
# (job control), with its own counts and closing "Total:" line. The stages that build and test
# natively yield the processor to the Windows stage, whose Wine tests wait on its build and take
# longest, and to the timed fuzzing (scripts/fuzz.sh builds at a lower priority itself): a fuzz
# target runs for a number of seconds, and a target starved of the processor would test fewer
# inputs in them.
set -m
start_stage() {
  local name=$1
  mkdir -p "$logs"
  (
    [[ $name == windows || $name == fuzz ]] || renice -n 10 "$BASHPID" >/dev/null
    passed=0
    failed=0
    trap 'echo "Total: $passed passed, $failed failed"' EXIT
    TIMEFORMAT="--- processor time of the stage: %U s user, %S s system"
    time "stage_$name"
  ) >"$logs/$name.log" 2>&1 </dev/null &
  stage_of[$!]=$name
  started_at[$!]=$SECONDS
}

for name in "${stages[@]}"; do
  start_stage "$name"
done

# As each stage ends: its log, and its closing "Total:" line added to the sums.
summary=()
while ((${#stage_of[@]})); do
  pid=""
  wait -n -p pid "${!stage_of[@]}"
  [[ -n "$pid" && -n "${stage_of[$pid]:-}" ]] || continue
  name=${stage_of[$pid]}
  took=$((SECONDS - started_at[$pid]))
  unset "stage_of[$pid]"
  echo "=================== $name (${took} s) ==================="
  cat "$logs/$name.log"
  before="$passed $failed"
  if add_total "$logs/$name.log"; then
    summary+=("$(printf '%-8s %4d s   %d passed, %d failed' "$name" "$took" \
      $((passed - ${before% *})) $((failed - ${before#* })))")
  else
    echo "$name: the stage printed no result" >&2
    failed=$((failed + 1))
    summary+=("$(printf '%-8s %4d s   no result' "$name" "$took")")
  fi
done
echo "=== summary: ${SECONDS} s in all"
printf '%s\n' "${summary[@]}"
