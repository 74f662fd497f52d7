#!/usr/bin/env bash
# Builds the benchmarks in build/bench (Release) and prints their figures as a table:
# - start-up: launch to the first frame of the main window on a private Xvfb display, and peak
#   resident memory, for the program and for bench/reference_form.cpp (the same window in plain
#   Qt), run alternately; the targets are ratios of at most 1.15;
# - the window's handlers with Google Benchmark on Qt's offscreen platform (median of 5).
# Exits non-zero when a ratio misses its target. The start-up target is judged on the median of
# the rounds' ratios: each round runs both programs back to back, so a change of the machine's
# load during the run touches both alike. Absolute figures from a busy machine are noisy.
#
# Environment: BENCH_RUNS, start-up runs of each program (default 40).
set -euo pipefail
cd "$(dirname "$0")/.."

runs=${BENCH_RUNS:-40}
if ! [[ "$runs" =~ ^[1-9][0-9]*$ ]]; then
  echo "BENCH_RUNS must be a positive whole number, not '$runs'" >&2
  exit 2
fi
scripts/install-deps.sh bench

build=build/bench
echo "=== bench: configure and build (Release) in $build"
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DZELVANE_TESTS=OFF \
  -DZELVANE_BENCH=ON >/dev/null
cmake --build "$build" --parallel "$(nproc)" --target zelvane zelvane_reference_form \
  zelvane_startup_bench zelvane_handlers_bench

work=$(mktemp -d)
xvfb_pid=""
cleanup() {
  if [[ -n "$xvfb_pid" ]]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -rf "$work"
}
trap cleanup EXIT
mkdir -p "$work/config" "$work/runtime"
chmod 700 "$work/runtime"

# A display of its own, with nothing else on it (the start-up bench watches all its windows).
Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 1280x1024x24 3>"$work/display" \
  >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
  grep -qs '^[0-9][0-9]*$' "$work/display" && break
  sleep 0.1
done
grep -qs '^[0-9][0-9]*$' "$work/display" || { cat "$work/xvfb.log" >&2; echo "Xvfb did not start" >&2; exit 1; }
unset WAYLAND_DISPLAY SESSION_MANAGER
export DISPLAY=":$(head -n 1 "$work/display")"
export XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime"

echo "=== bench: start-up, $runs runs of each program (load average: $(cut -d' ' -f1-3 /proc/loadavg))"
"$build/bench/zelvane_startup_bench" --runs "$runs" ours="$build/app/zelvane" \
  reference="$build/bench/zelvane_reference_form" >"$work/startup.txt" 2>"$work/startup.err" ||
  { cat "$work/startup.err" >&2; exit 1; }

echo "=== bench: handlers"
"$build/bench/zelvane_handlers_bench" --benchmark_repetitions=5 \
  --benchmark_report_aggregates_only=true >"$work/handlers.txt" 2>"$work/handlers.err" ||
  { cat "$work/handlers.err" "$work/handlers.txt" >&2; exit 1; }

# startup.txt: "program runs frame_ms p10_ms p90_ms map_ms peak_rss_kb" for ours and reference,
# then "ratio ours/reference frame R paired R peak_rss R".
row() { awk -v name="$1" '$1 == name' "$work/startup.txt"; }
read -r _ n ours_ms ours_p10 ours_p90 _ ours_kb <<<"$(row ours)"
read -r _ _ ref_ms ref_p10 ref_p90 _ ref_kb <<<"$(row reference)"
read -r _ _ _ frame_ratio _ paired_ratio _ rss_ratio <<<"$(row ratio)"
# handlers.txt: "BM_Name_median <real> us <cpu> us <iterations>".
handler() {
  awk -v name="$1_median" '$1 == name { printf "%10.1f us real %10.1f us CPU", $2, $4 }' \
    "$work/handlers.txt"
}
within() { awk -v r="$1" 'BEGIN { exit !(r <= 1.15) }'; }
verdict() { if within "$1"; then echo "within 1.15"; else echo "OVER 1.15"; fi; }

echo
echo "Start-up on Xvfb, launch to first frame ($n runs of each, alternating)"
printf '  %-22s %14s %14s %8s  %s\n' "" ours reference ratio target
printf '  %-22s %11.1f ms %11.1f ms %8.3f  %s\n' "median start-up" "$ours_ms" "$ref_ms" \
  "$frame_ratio" "(ratio of the medians)"
printf '  %-22s %6.1f-%5.1f ms %6.1f-%5.1f ms\n' "10th-90th percentile" "$ours_p10" \
  "$ours_p90" "$ref_p10" "$ref_p90"
printf '  %-22s %31s %8.3f  %s\n' "median ratio" "(of the alternating rounds)" "$paired_ratio" \
  "$(verdict "$paired_ratio")"
printf '  %-22s %10.1f MiB %10.1f MiB %8.3f  %s\n' "median peak RSS" "$(awk -v k="$ours_kb" 'BEGIN { print k / 1024 }')" \
  "$(awk -v k="$ref_kb" 'BEGIN { print k / 1024 }')" "$rss_ratio" "$(verdict "$rss_ratio")"
echo
echo "Handlers (Google Benchmark, offscreen platform, median of 5 repetitions)"
printf '  %-34s %s\n' "keystroke into a field" "$(handler BM_Keystroke)"
printf '  %-34s %s\n' "page switch, read sheet rebuilt" "$(handler BM_PageSwitch)"
printf '  %-34s %s\n' "calculation (Button2, example)" "$(handler BM_Calculate)"
printf '  %-34s %s\n' "save to ${TMPDIR:-/tmp} (synced to disk)" "$(handler BM_Save)"
printf '  %-34s %s\n' "save to /dev/shm (tmpfs)" "$(handler BM_SaveTmpfs)"

within "$paired_ratio" && within "$rss_ratio"
