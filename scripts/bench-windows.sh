#!/usr/bin/env bash
# Measures the Windows programs and prints their figures as a table:
# - the stripped sizes of the 32-bit and the 64-bit program (target: the 32-bit one at most
#   600 KB, 614,400 bytes);
# - the start-up of the 64-bit program under Wine on a private Xvfb display, from launch to the
#   first frame of its window and to the complete window (every control drawn), against
#   bench/win32/reference_form.cpp (the same window written directly against the Win32 API), run
#   alternately (target: a median ratio of the rounds of at most 1.02 at both points). The times
#   are taken outside both programs by zelvane_startup_bench, as for Linux;
# - where the 32-bit emulation is set up (scripts/emu32-setup.sh has made build/emu32; root), the
#   same for the 32-bit program under the emulated i386 Wine against a 32-bit build of the
#   reference (target 1.03 at both points), with the emulator registered for that part only, in
#   a prefix of its own (build/bench-windows32-prefix). ZELVANE_SKIP_EMU32=1 leaves it out.
# Exits non-zero when a figure misses its target.
#
# The programs are built as scripts/build-windows.sh builds them (Release, warnings as errors,
# stripped), with the presets bench-windows-i686 and bench-windows-x86_64 (build/bench-windows-i686
# and build/bench-windows-x86_64); the start-up driver with the preset bench (build/bench). Wine runs in a prefix of its own, build/bench-windows-prefix; its server is
# started and warmed up (wineboot and three untimed rounds) before the timed rounds, and stopped at
# the end. Every Wine run is bounded by timeout.
#
# Environment: BENCH_RUNS, start-up runs of each program (default 150: one run under Wine spreads by
# about 8%, and the median ratio of 30 rounds by about 0.02 between runs of the same two
# programs, as far as the target is from 1; BENCH_RUNS32, those under emulation, default 60: at 15
# rounds their median ratio's 90% interval was 0.97-1.08).
set -euo pipefail
cd "$(dirname "$0")/.."
source bench/startup-on-xvfb.sh
# shellcheck source=scripts/lib/presets.sh
source scripts/lib/presets.sh
# shellcheck source=scripts/lib/wine.sh
source scripts/lib/wine.sh

runs=$(bench_runs 150)
runs32=$(BENCH_RUNS=${BENCH_RUNS32:-60} bench_runs 60)
case "$PWD" in *" "*) echo "the source folder's path must not contain spaces: $PWD" >&2; exit 2 ;; esac
scripts/install-deps.sh bench-windows

size_target=614400
ratio_target=1.02
ratio_target32=1.03
emu=$PWD/build/emu32
emulated=0
if [[ "${ZELVANE_SKIP_EMU32:-}" != 1 && -x "$emu/qemu/qemu-i386" && -x "$emu/bin/wine" &&
  $(id -u) -eq 0 ]]; then
  emulated=1
fi

echo "=== bench-windows: the start-up driver (Linux, Release) in build/bench"
preset_build bench --target zelvane_startup_bench
driver=$PWD/build/bench/bench/zelvane_startup_bench

for arch in i686 x86_64; do
  dir=build/bench-windows-$arch
  echo "=== bench-windows: the $arch programs (Release) in $dir"
  preset_build "bench-windows-$arch"
  "$arch-w64-mingw32-strip" -o "$dir/zelvane-stripped.exe" "$dir/app/zelvane.exe"
  # The reference is run stripped too, as a program is shipped.
  "$arch-w64-mingw32-strip" -o "$dir/reference-stripped.exe" \
    "$dir/bench/win32/zelvane_win32_reference_form.exe"
done
program32=$PWD/build/bench-windows-i686/zelvane-stripped.exe
program64=$PWD/build/bench-windows-x86_64/zelvane-stripped.exe
reference32=$PWD/build/bench-windows-i686/reference-stripped.exe
reference=$PWD/build/bench-windows-x86_64/reference-stripped.exe

prefix=$PWD/build/bench-windows-prefix
prefix32=$PWD/build/bench-windows32-prefix
scripts/wine-prefix.sh "$prefix"
wine_env "$prefix"

# shellcheck source=scripts/lib/binfmt-i386.sh
source scripts/lib/binfmt-i386.sh
work=$(mktemp -d)
cleanup() {
  wine_server_stop
  unregister
  xvfb_stop
  rm -rf "$work"
}
trap cleanup EXIT

start_private_xvfb "$work"

# A warm Wine server with its services running on this display; the driver's untimed rounds then
# warm up both programs.
echo "=== bench-windows: starting the Wine server"
wine_server_start 120 || { echo "starting the Wine server or wineboot failed in $prefix" >&2; exit 1; }

run_wine="timeout --kill-after=5 60 $wine"
echo "=== bench-windows: start-up under Wine, $runs runs of each program (load average: $(cut -d' ' -f1-3 /proc/loadavg))"
"$driver" --runs "$runs" --warmup 3 --override-redirect ours="$run_wine $program64" \
  reference="$run_wine $reference" >"$work/startup.txt" 2>"$work/startup.err" || { cat "$work/startup.err" >&2; exit 1; }
wine_server_stop

# The 32-bit programs under the emulated i386 Wine: its server and services started and warmed up
# as for the 64-bit run; the emulator is registered for this part alone.
if ((emulated)); then
  echo "=== bench-windows: the 32-bit programs under the emulated i386 Wine, $runs32 runs of each"
  scripts/emu32-setup.sh "$emu" >/dev/null
  register || { echo "registering the i386 emulator failed" >&2; exit 1; }
  (
    # This prefix's server ends with the subshell, on every path.
    trap wine_server_stop EXIT
    wine_emu32
    scripts/wine-prefix.sh "$prefix32"
    wine_env "$prefix32"
    wine_server_start 300 ||
      { echo "starting the emulated Wine server or wineboot failed in $prefix32" >&2; exit 1; }
    run_wine32="timeout --kill-after=5 120 $wine"
    "$driver" --runs "$runs32" --warmup 2 --override-redirect ours="$run_wine32 $program32" \
      reference="$run_wine32 $reference32" >"$work/startup32.txt" 2>"$work/startup32.err" ||
      { cat "$work/startup32.err" >&2; exit 1; }
  ) || exit 1
  unregister
fi
echo "=== bench-windows: done (load average: $(cut -d' ' -f1-3 /proc/loadavg))"

size32=$(stat -c %s "$program32")
size64=$(stat -c %s "$program64")
kb() { awk -v b="$1" 'BEGIN { printf "%.1f", b / 1024 }'; }

echo
echo "Windows programs, stripped"
size_ok=0
size_verdict="within 600 KB"
[[ "$size32" -le "$size_target" ]] || { size_verdict="OVER 600 KB"; size_ok=1; }
printf '  %-24s %9s bytes %8s KB  %s\n' "zelvane-32.exe (i686)" "$size32" "$(kb "$size32")" "$size_verdict"
printf '  %-24s %9s bytes %8s KB\n' "zelvane-64.exe (x86_64)" "$size64" "$(kb "$size64")"
echo
startup_ok=0
print_startup_table "$work/startup.txt" "Start-up of zelvane-64.exe under Wine on Xvfb" "$ratio_target" "" ||
  startup_ok=1
echo
if ((emulated)); then
  print_startup_table "$work/startup32.txt" \
    "Start-up of zelvane-32.exe under the emulated i386 Wine on Xvfb" "$ratio_target32" "" ||
    startup_ok=1
else
  echo "Start-up of zelvane-32.exe: not measured (no emulation set up in build/emu32, or not root," \
    "or ZELVANE_SKIP_EMU32=1)"
fi
[[ "$size_ok" -eq 0 && "$startup_ok" -eq 0 ]]
