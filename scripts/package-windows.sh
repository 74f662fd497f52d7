#!/usr/bin/env bash
# Builds the Windows programs (scripts/build-windows.sh) and packages each of them: a portable
# zip (the program and its read-me, nothing else) and a Windows Installer package made with
# wixl. The zip holds what the cross build's install rules install; the installer package is
# described by app/win32/zelvane.wxs (scripts/make-msi.sh). Both are reproducible: the same
# programs and sources give the same bytes (every time stamp is SOURCE_DATE_EPOCH). Given a
# certificate and its key (scripts/lib/signing.sh), each program is signed with Authenticode
# before it is packed, and each installer package once it is made.
#
# Usage: scripts/package-windows.sh [--no-build]
#   --no-build   package the programs already built in build/windows-i686 and -x86_64
# Environment: ZELVANE_PACKAGE_DIR, the output folder (default dist/windows), which receives
# zelvane-VERSION-win32.zip, -win64.zip, -win32.msi and -win64.msi; ZELVANE_WINDOWS_PRESETS, the
# build presets' common start (as for scripts/build-windows.sh); SOURCE_DATE_EPOCH, seconds since
# 1970 (default: the time of the last commit).
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/lib/reproducible.sh
source scripts/lib/reproducible.sh
# shellcheck source=scripts/lib/signing.sh
source scripts/lib/signing.sh
# shellcheck source=scripts/lib/presets.sh
source scripts/lib/presets.sh
sign=0
authenticode_wanted && sign=1

build=1
[[ "${1:-}" == --no-build ]] && build=0
out=${ZELVANE_PACKAGE_DIR:-dist/windows}
presets=${ZELVANE_WINDOWS_PRESETS:-windows}

scripts/install-deps.sh windows-packages
((build)) && scripts/build-windows.sh i686 x86_64
epoch=$(source_date_epoch .)
# Stripping writes the PE header's time stamp anew: SOURCE_DATE_EPOCH, not the clock.
export SOURCE_DATE_EPOCH=$epoch

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$(preset_dir "$presets-x86_64")/CMakeCache.txt")
[[ -n "$version" ]] || { echo "no project version in $(preset_dir "$presets-x86_64")" >&2; exit 1; }
mkdir -p "$out"
out=$(realpath "$out")
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT

for arch in i686 x86_64; do
  case "$arch" in
    i686) name=win32 ;;
    x86_64) name=win64 ;;
  esac
  dir=$(preset_dir "$presets-$arch")
  [[ -f "$dir/app/zelvane.exe" ]] || { echo "no program built in $dir" >&2; exit 1; }
  mkdir "$stage/$arch"
  cmake --install "$dir" --prefix "$stage/$arch" --strip >/dev/null
  ((sign)) && authenticode_sign "$stage/$arch/zelvane.exe"
  touch -d "@$epoch" "$stage/$arch/zelvane.exe" "$stage/$arch/readme.txt"
  zip="$out/zelvane-$version-$name.zip"
  rm -f "$zip"
  # The members in a fixed order with their times in UTC and without the extra fields that hold
  # the builder's user and group (-X).
  (cd "$stage/$arch" && TZ=UTC zip -X -q "$zip" zelvane.exe readme.txt)
  scripts/make-msi.sh "$arch" "$version" "$stage/$arch/zelvane.exe" "$out/zelvane-$version-$name.msi"
  ((sign)) && authenticode_sign "$out/zelvane-$version-$name.msi"
  echo "Built $zip and $out/zelvane-$version-$name.msi"
done
