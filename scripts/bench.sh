#!/usr/bin/env bash
# Builds the benchmarks in build/bench (Release, the preset bench) and prints their figures as a table:
# - start-up: launch to the first frame of the main window and to the complete window (every
#   control drawn) on a private Xvfb display, and peak resident memory, for the program and for
#   bench/reference_form.cpp (the same window in plain Qt), run alternately; the targets are
#   ratios of at most 1.03 for both points and 1.15 for the memory;
# - the window's handlers with Google Benchmark on Qt's offscreen platform (median of 5).
# Exits non-zero when a ratio misses its target. The start-up targets are judged on the median of
# the rounds' ratios: each round runs both programs back to back, so a change of the machine's
# load during the run touches both alike. Absolute figures from a busy machine are noisy.
#
# Environment: BENCH_RUNS, start-up runs of each program (default 150: at 40 rounds the median
# ratio's 90% interval spanned about 0.09).
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/startup-on-xvfb.sh
# shellcheck source=scripts/lib/presets.sh
source scripts/lib/presets.sh

runs=$(bench_runs 150)
scripts/install-deps.sh bench

build=build/bench
echo "=== bench: configure and build (Release) in $build"
preset_build bench

work=$(mktemp -d)
cleanup() {
  xvfb_stop
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/config" "$work/runtime"
chmod 700 "$work/runtime"

start_private_xvfb "$work"
export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime"

echo "=== bench: start-up, $runs runs of each program (load average: $(cut -d' ' -f1-3 /proc/loadavg))"
"$build/bench/zelvane_startup_bench" --runs "$runs" ours="$build/app/zelvane" \
  reference="$build/bench/zelvane_reference_form" >"$work/startup.txt" 2>"$work/startup.err" ||
  { cat "$work/startup.err" >&2; exit 1; }

echo "=== bench: handlers"
"$build/bench/zelvane_handlers_bench" --benchmark_repetitions=5 \
  --benchmark_report_aggregates_only=true >"$work/handlers.txt" 2>"$work/handlers.err" ||
  { cat "$work/handlers.err" "$work/handlers.txt" >&2; exit 1; }

# handlers.txt: "BM_Name_median <real> us <cpu> us <iterations>".
handler() {
  awk -v name="$1_median" '$1 == name { printf "%10.1f us real %10.1f us CPU", $2, $4 }' \
    "$work/handlers.txt"
}

echo
startup_ok=0
print_startup_table "$work/startup.txt" "Start-up on Xvfb" 1.03 1.15 || startup_ok=1
echo
echo "Handlers (Google Benchmark, offscreen platform, median of 5 repetitions)"
printf '  %-34s %s\n' "keystroke into a field" "$(handler BM_Keystroke)"
printf '  %-34s %s\n' "page switch, read sheet rebuilt" "$(handler BM_PageSwitch)"
printf '  %-34s %s\n' "calculation (Button2, example)" "$(handler BM_Calculate)"
printf '  %-34s %s\n' "save to ${TMPDIR:-/tmp} (synced to disk)" "$(handler BM_Save)"
printf '  %-34s %s\n' "save to /dev/shm (tmpfs)" "$(handler BM_SaveTmpfs)"

exit "$startup_ok"
