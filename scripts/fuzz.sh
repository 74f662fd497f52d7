#!/usr/bin/env bash
# Configures the project with the preset fuzz in build/fuzz (clang; coverage instrumentation,
# AddressSanitizer and UndefinedBehaviorSanitizer), builds the libFuzzer targets of fuzz/ and
# runs each for a bounded time on a scratch copy of its seed corpus, so the tree's corpus never
# grows. Exits non-zero on a build failure or any finding; the input that broke a target is kept
# in build/fuzz/findings/.
#
# Environment: FUZZ_SECONDS (default 20) per target; FUZZ_CXX, the clang++ to use (default
# clang++-14, else clang++). Installs nothing: it needs cmake, clang-14 and libclang-rt-14-dev.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/lib/presets.sh
source scripts/lib/presets.sh

seconds=${FUZZ_SECONDS:-20}
if ! [[ "$seconds" =~ ^[1-9][0-9]*$ ]]; then
  echo "FUZZ_SECONDS must be a positive whole number of seconds, not '$seconds'" >&2
  exit 2
fi

cxx=${FUZZ_CXX:-}
if [[ -z "$cxx" ]]; then
  for candidate in clang++-14 clang++; do
    if command -v "$candidate" >/dev/null; then
      cxx=$candidate
      break
    fi
  done
fi
if [[ -z "$cxx" ]] || ! command -v "$cxx" >/dev/null; then
  echo "No clang++ found: install the Debian packages clang-14 and libclang-rt-14-dev" >&2
  exit 1
fi
if ! echo 'extern "C" int LLVMFuzzerTestOneInput(const char*, unsigned long) { return 0; }' |
  "$cxx" -x c++ -fsanitize=fuzzer,address,undefined -o /dev/null - 2>/dev/null; then
  echo "$cxx cannot link libFuzzer with the sanitizers (clang-14 with libclang-rt-14-dev needed)" >&2
  exit 1
fi

build=build/fuzz
# A build folder left by the former stand-alone fuzz project cannot be configured again.
if grep -q '^CMAKE_HOME_DIRECTORY:INTERNAL=.*/fuzz$' "$build/CMakeCache.txt" 2>/dev/null; then
  rm -rf "$build"
fi
echo "=== fuzz: configure and build with $cxx"
# The preset names clang++-14; the compiler found above takes its place.
cmake --preset fuzz -DCMAKE_CXX_COMPILER="$cxx" >/dev/null
# The build yields the processor to other work; the timed runs below do not, so that each target
# gets its seconds of processor time.
nice -n 10 cmake --build --preset fuzz --parallel "$(nproc)"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
findings="$build/findings"
mkdir -p "$findings"

# Target and the longest input it is given: a hexadecimal field is read to its fourth character
# (and its first 32 bytes as bit slots); entry texts and sheet lines may be long pastes.
targets=(hex_field:64 entry_state:1024 cp1251:2048)

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1}
status=0
summary=()
for entry in "${targets[@]}"; do
  name=${entry%%:*}
  max_len=${entry##*:}
  corpus="$scratch/$name"
  log="$scratch/$name.log"
  cp -r "fuzz/corpus/$name" "$corpus"
  echo "=== fuzz: $name for ${seconds}s"
  start=$(date +%s%N)
  rc=0
  "$build/fuzz/${name}_fuzz" "$corpus" -max_total_time="$seconds" -max_len="$max_len" -timeout=10 \
    -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="$findings/$name-" \
    >"$log" 2>&1 || rc=$?
  tenths=$((($(date +%s%N) - start) / 100000000))
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  line=$(printf '%-12s %12s executions in %4d.%d s' "$name" "${runs:-?}" $((tenths / 10)) \
    $((tenths % 10)))
  if [[ $rc -ne 0 || -z "$runs" ]]; then
    status=1
    line+="  FINDING (exit $rc)"
    echo "--- $name: libFuzzer's report" >&2
    grep -v -E '^#[0-9]+[[:space:]]+(NEW|REDUCE|pulse|INITED|RELOAD)' "$log" | tail -60 >&2
    echo "--- reproduce: $build/fuzz/${name}_fuzz <the input in $findings/>" >&2
  fi
  summary+=("$line")
done

echo "=== fuzz: summary"
printf '%s\n' "${summary[@]}"
[[ $status -ne 0 ]] && echo "FAILED: a fuzz target found a fault (see above)" >&2
exit $status
