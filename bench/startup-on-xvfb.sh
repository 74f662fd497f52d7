# shellcheck shell=bash
# Shared by scripts/bench.sh and scripts/bench-windows.sh (sourced): a private Xvfb display for
# the start-up driver, and the table of its figures.

# shellcheck source=scripts/lib/xvfb.sh
source "$(dirname "${BASH_SOURCE[0]}")/../scripts/lib/xvfb.sh"

# Prints BENCH_RUNS, or DEFAULT when it is unset; exits 2 when it is not a positive whole number.
bench_runs() {
  local runs=${BENCH_RUNS:-$1}
  if ! [[ "$runs" =~ ^[1-9][0-9]*$ ]]; then
    echo "BENCH_RUNS must be a positive whole number, not '$runs'" >&2
    exit 2
  fi
  echo "$runs"
}

# Usage: start_private_xvfb WORK — Xvfb on a display of its own, 1280 x 1024, with nothing else
# on it (the start-up driver watches all its windows); exports DISPLAY. The caller's clean-up
# calls xvfb_stop; WORK is a scratch folder.
start_private_xvfb() {
  xvfb_start "$1" 1280x1024x24 || return 1
  unset WAYLAND_DISPLAY SESSION_MANAGER
}

# Whether RATIO is at most TARGET.
ratio_within() { awk -v r="$1" -v t="$2" 'BEGIN { exit !(r <= t) }'; }

# Prints the start-up table from the driver's output FILE under the heading TITLE, for both
# points (the first frame and the complete window): each point's median ratio of the rounds is
# judged against RATIO_TARGET, the peak memory's ratio against RSS_TARGET (none when empty).
# Returns non-zero when a ratio misses its target.
print_startup_table() {
  local file=$1 title=$2 ratio_target=$3 rss_target=$4
  # FILE: "program runs frame_ms p10_ms p90_ms map_ms peak_rss_kb complete_ms p10_ms p90_ms" for
  # ours and reference, then "ratio ours/reference frame R paired R peak_rss R complete R
  # paired_complete R paired_interval LOW HIGH paired_complete_interval LOW HIGH" (the 90%
  # intervals of the two median ratios).
  local n ours_ms ours_p10 ours_p90 ours_kb ours_cms ours_cp10 ours_cp90
  local ref_ms ref_p10 ref_p90 ref_kb ref_cms ref_cp10 ref_cp90
  local frame_ratio paired_ratio rss_ratio complete_ratio paired_complete
  local paired_low paired_high complete_low complete_high
  read -r _ n ours_ms ours_p10 ours_p90 _ ours_kb ours_cms ours_cp10 ours_cp90 \
    <<<"$(awk '$1 == "ours"' "$file")"
  read -r _ _ ref_ms ref_p10 ref_p90 _ ref_kb ref_cms ref_cp10 ref_cp90 \
    <<<"$(awk '$1 == "reference"' "$file")"
  read -r _ _ _ frame_ratio _ paired_ratio _ rss_ratio _ complete_ratio _ paired_complete \
    _ paired_low paired_high _ complete_low complete_high <<<"$(awk '$1 == "ratio"' "$file")"
  verdict() {
    if [[ -z "$2" ]]; then
      echo "(no target)"
    elif ratio_within "$1" "$2"; then
      echo "within $2"
    else
      echo "OVER $2"
    fi
  }
  mib() { awk -v k="$1" 'BEGIN { print k / 1024 }'; }

  echo "$title ($n runs of each, alternating)"
  printf '  %-24s %14s %14s %8s  %s\n' "" ours reference ratio target
  printf '  %-24s %11.1f ms %11.1f ms %8.3f  %s\n' "first frame, median" "$ours_ms" "$ref_ms" \
    "$frame_ratio" "(ratio of the medians)"
  printf '  %-24s %6.1f-%5.1f ms %6.1f-%5.1f ms\n' "  10th-90th percentile" "$ours_p10" \
    "$ours_p90" "$ref_p10" "$ref_p90"
  printf '  %-24s %31s %8.3f  %s\n' "  median ratio" "(of the alternating rounds)" \
    "$paired_ratio" "$(verdict "$paired_ratio" "$ratio_target")"
  printf '  %-24s %31s %5.3f-%5.3f\n' "  90% interval" "(resampling the rounds)" "$paired_low" \
    "$paired_high"
  printf '  %-24s %11.1f ms %11.1f ms %8.3f  %s\n' "complete window, median" "$ours_cms" \
    "$ref_cms" "$complete_ratio" "(ratio of the medians)"
  printf '  %-24s %6.1f-%5.1f ms %6.1f-%5.1f ms\n' "  10th-90th percentile" "$ours_cp10" \
    "$ours_cp90" "$ref_cp10" "$ref_cp90"
  printf '  %-24s %31s %8.3f  %s\n' "  median ratio" "(of the alternating rounds)" \
    "$paired_complete" "$(verdict "$paired_complete" "$ratio_target")"
  printf '  %-24s %31s %5.3f-%5.3f\n' "  90% interval" "(resampling the rounds)" "$complete_low" \
    "$complete_high"
  printf '  %-24s %10.1f MiB %10.1f MiB %8.3f  %s\n' "median peak RSS" "$(mib "$ours_kb")" \
    "$(mib "$ref_kb")" "$rss_ratio" "$(verdict "$rss_ratio" "$rss_target")"

  ratio_within "$paired_ratio" "$ratio_target" && ratio_within "$paired_complete" "$ratio_target" &&
    { [[ -z "$rss_target" ]] || ratio_within "$rss_ratio" "$rss_target"; }
}
