#!/usr/bin/env bash
# Builds the Windows Installer package of one Windows program from app/win32/zelvane.wxs with
# wixl (Debian package wixl).
# Usage: scripts/make-msi.sh i686|x86_64 VERSION PROGRAM.exe OUTPUT.msi
set -euo pipefail

arch=${1:?usage: $0 i686|x86_64 VERSION PROGRAM.exe OUTPUT.msi}
version=${2:?}
program=${3:?}
output=${4:?}
case "$arch" in
  i686) msi_arch=x86 ;;
  x86_64) msi_arch=x64 ;;
  *) echo "unknown architecture '$arch': i686 or x86_64" >&2; exit 2 ;;
esac
source_dir=$(cd "$(dirname "$0")/.." && pwd)
command -v wixl >/dev/null || { echo "wixl is missing (Debian package wixl)" >&2; exit 1; }

# wixl takes only source paths relative to the folder it runs in: the files are staged there.
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
cp "$program" "$stage/zelvane.exe"
cp "$source_dir/app/win32/zelvane.ico" "$stage/zelvane.ico"
output=$(realpath -m "$output")
mkdir -p "$(dirname "$output")"
(cd "$stage" && wixl -a "$msi_arch" -D Arch="$msi_arch" -D Version="$version" \
  -D Exe=zelvane.exe -D Icon=zelvane.ico -o "$output" "$source_dir/app/win32/zelvane.wxs")
