# shellcheck shell=bash
# Adds test results to the counts of the test commands; sourced by them.
#
# Usage: run_ctest PRESET|DIR [CTEST ARG...] — runs the tests of a test preset of
# CMakePresets.json (or of the build folder DIR, a path with a slash) with their results in
# build/logs/ctest-NAME.xml (JUnit) and adds to the caller's `passed` and `failed`; a skipped or
# disabled test counts as neither. Returns non-zero when a test failed or ctest itself failed
# (then at least one failure is counted, so a ctest that ends early never reads as a pass).
run_ctest() {
  local where=$1 tests failures skipped disabled ctest_status=0 results
  shift
  local what=(--preset "$where")
  [[ $where == */* ]] && what=(--test-dir "$where")
  mkdir -p build/logs
  results=$PWD/build/logs/ctest-${where//\//-}.xml
  rm -f "$results"
  ctest "${what[@]}" --output-on-failure --output-junit "$results" "$@" || ctest_status=1
  # The <testsuite> element comes first and holds the totals, one attribute per line.
  junit_count() {
    grep -o -m1 "^[[:space:]]*$1=\"[0-9]*\"" "$results" 2>/dev/null | tr -dc 0-9
  }
  tests=$(junit_count tests)
  failures=$(junit_count failures)
  skipped=$(junit_count skipped)
  disabled=$(junit_count disabled)
  if [[ -z "$tests" || -z "$failures" || -z "$skipped" || -z "$disabled" ]]; then
    echo "$where: ctest wrote no results" >&2
    failed=$((failed + 1))
    return 1
  fi
  if ((ctest_status != 0 && failures == 0)); then
    echo "$where: ctest failed without a failed test" >&2
    failures=1
  fi
  passed=$((passed + tests - failures - skipped - disabled))
  failed=$((failed + failures))
  ((ctest_status == 0 && failures == 0))
}

# Usage: add_total FILE — adds the counts of the last "Total: N passed, N failed" line in FILE, the
# closing line of a stage or test script, to the caller's `passed` and `failed`. Returns non-zero,
# counting nothing, when FILE holds no such line.
add_total() {
  local counts
  counts=$(sed -n 's/^Total: \([0-9]*\) passed, \([0-9]*\) failed$/\1 \2/p' "$1" 2>/dev/null |
    tail -n 1)
  [[ -n "$counts" ]] || return 1
  passed=$((passed + ${counts% *}))
  failed=$((failed + ${counts#* }))
}
