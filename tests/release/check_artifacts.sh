#!/usr/bin/env bash
# Checks that every file of a release carries the version, read back from inside each with the
# tools that read that format:
#  - the names: zelvane-VERSION-win32.zip, -win64.zip, -win32.msi, -win64.msi and
#    zelvane_VERSION_ARCH.deb, and nothing else;
#  - each zip: the program and its read-me only; the program's version resource and manifest
#    (tests/win32/check-version.sh), the read-me's title;
#  - each installer package: its ProductVersion (msiinfo), and the program it installs is the
#    zip's, byte for byte (msiextract);
#  - the Debian package: its control file's Package and Version (dpkg-deb), and the newest release
#    of the software-centre metadata it installs;
#  - every shipped program's hardening marks: the zips' programs (tests/win32/check-pe.sh --gui)
#    and the Debian package's, with lintian's verdict on the package (tests/package/check-deb.sh).
# Usage: check_artifacts.sh DIR VERSION
# Exits 1 naming every check that failed.
set -uo pipefail

dir=${1:?usage: $0 DIR VERSION}
version=${2:?usage: $0 DIR VERSION}
source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT

failures=0
fail() {
  echo "FAIL $*"
  failures=$((failures + 1))
}

deb_arch=$(dpkg --print-architecture)
expected=("zelvane-$version-win32.msi" "zelvane-$version-win32.zip" "zelvane-$version-win64.msi"
  "zelvane-$version-win64.zip" "zelvane_${version}_$deb_arch.deb")
found=$(cd "$dir" && find . -mindepth 1 -maxdepth 1 ! -name SHA256SUMS -printf '%f\n' | LC_ALL=C sort)
[[ "$found" == "$(printf '%s\n' "${expected[@]}" | LC_ALL=C sort)" ]] ||
  fail "$dir holds [${found//$'\n'/ }], not [${expected[*]}]"

for bits in 32 64; do
  case "$bits" in
    32) arch=i686 ;;
    64) arch=x86_64 ;;
  esac
  windres=$arch-w64-mingw32-windres
  zip="$dir/zelvane-$version-win$bits.zip"
  msi="$dir/zelvane-$version-win$bits.msi"
  unpacked="$work/zip$bits"
  if [[ -f "$zip" ]]; then
    members=$(unzip -Z1 "$zip" | tr '\n' ' ')
    [[ "$members" == "zelvane.exe readme.txt " ]] || fail "$zip holds [$members], not zelvane.exe and readme.txt"
    mkdir "$unpacked"
    unzip -q "$zip" -d "$unpacked" || fail "$zip does not unpack"
    "$source_dir/tests/win32/check-version.sh" "$windres" "$version" "$unpacked/zelvane.exe" ||
      fail "$zip: the program's version"
    "$source_dir/tests/win32/check-pe.sh" "$arch-w64-mingw32-objdump" "$arch" --gui "$unpacked/zelvane.exe" ||
      fail "$zip: the program's format, imports, resources or hardening"
    title=$(head -n 1 "$unpacked/readme.txt" | sed 's/^\xEF\xBB\xBF//; s/\r$//')
    [[ "$title" == "Zelvane $version" ]] || fail "$zip: the read-me's title is '$title'"
  fi
  if [[ -f "$msi" ]]; then
    product_version=$(msiinfo export "$msi" Property | tr -d '\r' | sed -n 's/^ProductVersion\t//p')
    [[ "$product_version" == "$version" ]] || fail "$msi: ProductVersion is '$product_version'"
    mkdir "$work/msi$bits"
    msiextract -C "$work/msi$bits" "$msi" >/dev/null || fail "$msi does not unpack"
    installed=$(find "$work/msi$bits" -type f -name zelvane.exe)
    if [[ -z "$installed" ]] || ! cmp -s "$installed" "$unpacked/zelvane.exe"; then
      fail "$msi: its program is not the zip's"
    fi
  fi
done

deb="$dir/zelvane_${version}_$deb_arch.deb"
if [[ -f "$deb" ]]; then
  for field in Package:zelvane "Version:$version"; do
    value=$(dpkg-deb -f "$deb" "${field%%:*}")
    [[ "$value" == "${field#*:}" ]] || fail "$deb: ${field%%:*} is '$value'"
  done
  metainfo=./usr/share/metainfo/org.example.zelvane.metainfo.xml
  dpkg-deb --fsys-tarfile "$deb" | tar -x -C "$work" "$metainfo" ||
    fail "$deb: no $metainfo"
  cmake -DMETAINFO="$work/$metainfo" -DVERSION="$version" \
    -P "$source_dir/tests/appstream/metainfo_version.cmake" || fail "$deb: the software-centre metadata"
  "$source_dir/tests/package/check-deb.sh" "$deb" || fail "$deb: lintian, hardening, terms or changelog"
fi

if ((failures == 0)); then
  echo "ok: every file in $dir carries version $version"
fi
((failures == 0))
