#!/usr/bin/env bash
# Builds the Windows programs (scripts/build-windows.sh) and packages each of them: a portable
# zip (the program and its read-me, nothing else) and a Windows Installer package made with
# wixl. The zip holds what the cross build's install rules install; the installer package is
# described by app/win32/zelvane.wxs (scripts/make-msi.sh).
#
# Usage: scripts/package-windows.sh [--no-build]
#   --no-build   package the programs already built in build/windows-i686 and -x86_64
# Environment: ZELVANE_PACKAGE_DIR, the output folder (default dist/windows), which receives
# zelvane-VERSION-win32.zip, -win64.zip, -win32.msi and -win64.msi.
set -euo pipefail
cd "$(dirname "$0")/.."

build=1
[[ "${1:-}" == --no-build ]] && build=0
out=${ZELVANE_PACKAGE_DIR:-dist/windows}

scripts/install-deps.sh windows-packages
((build)) && scripts/build-windows.sh i686 x86_64

version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' build/windows-x86_64/CMakeCache.txt)
[[ -n "$version" ]] || { echo "no project version in build/windows-x86_64" >&2; exit 1; }
mkdir -p "$out"
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT

for arch in i686 x86_64; do
  case "$arch" in
    i686) name=win32 ;;
    x86_64) name=win64 ;;
  esac
  dir="build/windows-$arch"
  [[ -f "$dir/app/zelvane.exe" ]] || { echo "no program built in $dir" >&2; exit 1; }
  mkdir "$stage/$arch"
  cmake --install "$dir" --prefix "$stage/$arch" --strip >/dev/null
  zip="$out/zelvane-$version-$name.zip"
  rm -f "$zip"
  # Stored with a fixed time, so that the same files give the same archive.
  (cd "$stage/$arch" && cmake -E tar cf "$OLDPWD/$zip" --format=zip --mtime=2000-01-01 \
    zelvane.exe readme.txt)
  scripts/make-msi.sh "$arch" "$version" "$stage/$arch/zelvane.exe" "$out/zelvane-$version-$name.msi"
  echo "Built $zip and $out/zelvane-$version-$name.msi"
done
