#!/usr/bin/env bash
# Builds the Windows programs with MinGW-w64: the 32-bit (i686) and the 64-bit (x86_64) one, in
# Release with warnings as errors, in build/windows-i686 and build/windows-x86_64, and copies the
# programs, stripped, to dist/windows/zelvane-32.exe and zelvane-64.exe. Both are linked statically and
# import only Windows' own DLLs.
#
# Usage: scripts/build-windows.sh [i686|x86_64]... (default: both)
# Environment: ZELVANE_WINDOWS_JOBS, parallel build jobs (default: the number of cores);
# ZELVANE_WINDOWS_TARGETS, the targets to build (default: all); ZELVANE_WINDOWS_BUILD, the build
# folders' common start (default build/windows: the folders build/windows-i686 and -x86_64);
# ZELVANE_WINDOWS_PROGRAMS_ONLY=1 builds the programs without the tests and benchmarks
# (scripts/release.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/lib/reproducible.sh
source scripts/lib/reproducible.sh

# The window-system backend of the Windows build ("none" would build only the calculation, the
# platform layer's standard-library part and their tests).
backend=win32

scripts/install-deps.sh windows

jobs=${ZELVANE_WINDOWS_JOBS:-$(nproc)}
# Stripping writes the PE header's time stamp anew: SOURCE_DATE_EPOCH (the commit's time) where
# there is one, else the clock.
if epoch=$(source_date_epoch . 2>/dev/null); then
  export SOURCE_DATE_EPOCH=$epoch
fi
archs=("$@")
[[ ${#archs[@]} -gt 0 ]] || archs=(i686 x86_64)
dist=dist/windows

for arch in "${archs[@]}"; do
  case "$arch" in
    i686) bits=32 ;;
    x86_64) bits=64 ;;
    *) echo "unknown architecture '$arch': i686 or x86_64" >&2; exit 2 ;;
  esac
  dir="${ZELVANE_WINDOWS_BUILD:-build/windows}-$arch"
  # The benchmarks' own build is scripts/bench-windows.sh's.
  options=(-DZELVANE_BENCH=OFF)
  [[ "${ZELVANE_WINDOWS_PROGRAMS_ONLY:-0}" == 1 ]] && options+=(-DZELVANE_TESTS=OFF)
  echo "=== windows-$arch: configure and build ($backend backend)"
  cmake --no-warn-unused-cli -S . -B "$dir" -G Ninja -DCMAKE_TOOLCHAIN_FILE="cmake/toolchains/mingw-w64-$arch.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DZELVANE_WERROR=ON -DZELVANE_BACKEND="$backend" "${options[@]}" >/dev/null
  # shellcheck disable=SC2086  # a list of target names
  cmake --build "$dir" --parallel "$jobs" ${ZELVANE_WINDOWS_TARGETS:+--target $ZELVANE_WINDOWS_TARGETS}
  if [[ -f "$dir/app/zelvane.exe" ]]; then
    mkdir -p "$dist"
    "$arch-w64-mingw32-strip" -o "$dist/zelvane-$bits.exe" "$dir/app/zelvane.exe"
    echo "Built $dist/zelvane-$bits.exe"
  else
    echo "No program built for $arch (backend $backend): only the libraries and test programs"
  fi
done
