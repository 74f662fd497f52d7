#!/usr/bin/env bash
# Builds the Windows programs with MinGW-w64: the 32-bit (i686) and the 64-bit (x86_64) one, in
# Release with warnings as errors, through the presets windows-i686 and windows-x86_64
# (CMakePresets.json: build/windows-i686, build/windows-x86_64), and copies the programs, stripped,
# to dist/windows/zelvane-32.exe and zelvane-64.exe. Both are linked statically and import only
# Windows' own DLLs.
#
# Usage: scripts/build-windows.sh [i686|x86_64]... (default: both)
# Environment: ZELVANE_JOBS, parallel build jobs (default: the number of cores);
# ZELVANE_WINDOWS_TARGETS, the targets to build (default: all); ZELVANE_WINDOWS_PRESETS, the
# presets' common start (default windows; scripts/release.sh names dist-windows, the programs
# alone in build/release/); ZELVANE_WINDOWS_DIST, the stripped programs' folder (default
# dist/windows; the test command's is build/windows-dist).
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/lib/reproducible.sh
source scripts/lib/reproducible.sh
# shellcheck source=scripts/lib/presets.sh
source scripts/lib/presets.sh

scripts/install-deps.sh windows

# Stripping writes the PE header's time stamp anew: SOURCE_DATE_EPOCH (the commit's time) where
# there is one, else the clock.
if epoch=$(source_date_epoch . 2>/dev/null); then
  export SOURCE_DATE_EPOCH=$epoch
fi
archs=("$@")
[[ ${#archs[@]} -gt 0 ]] || archs=(i686 x86_64)
dist=${ZELVANE_WINDOWS_DIST:-dist/windows}

for arch in "${archs[@]}"; do
  case "$arch" in
    i686) bits=32 ;;
    x86_64) bits=64 ;;
    *) echo "unknown architecture '$arch': i686 or x86_64" >&2; exit 2 ;;
  esac
  preset=${ZELVANE_WINDOWS_PRESETS:-windows}-$arch
  dir=$(preset_dir "$preset")
  echo "=== windows-$arch: configure and build (preset $preset, in $dir)"
  # shellcheck disable=SC2086  # a list of target names
  preset_build "$preset" ${ZELVANE_WINDOWS_TARGETS:+--target $ZELVANE_WINDOWS_TARGETS}
  if [[ -f "$dir/app/zelvane.exe" ]]; then
    mkdir -p "$dist"
    "$arch-w64-mingw32-strip" -o "$dist/zelvane-$bits.exe" "$dir/app/zelvane.exe"
    echo "Built $dist/zelvane-$bits.exe"
  else
    echo "No program built for $arch: only the libraries and test programs"
  fi
done
