#!/usr/bin/env bash
# Builds the Windows Installer package of one Windows program from app/win32/zelvane.wxs with
# wixl (Debian package wixl), reproducibly: the same program, version and sources give the same
# bytes.
#  - The product code is derived from the architecture and the version: every version is a new
#    product, which replaces an older one through the fixed upgrade code. wixl derives the
#    component code from the install path.
#  - wixl stamps the summary information's creation and save times from the clock and the
#    cabinet's entry with the program file's time: it runs on a clock stopped at
#    SOURCE_DATE_EPOCH (faketime), and the staged files carry that time.
#  - wixl leaves out what Windows Installer reads and its description cannot give it; msitools'
#    msibuild adds it after wixl, on the same stopped clock: the database's code page 1251 with
#    the downgrade refusal in Russian; the package's language (1049, the ProductLanguage) in the
#    summary information's Template, which Windows Installer requires to list it; the program's
#    version and language in the File table, read from its version resource, so that Windows
#    Installer treats it as the versioned file it is; and the install location in the
#    installed-programs entry (ARPINSTALLLOCATION, set from INSTALLDIR by a custom action of
#    type 51 after CostFinalize, as the Windows Installer documentation describes).
#  - wixl gives every package a random package code (the summary information's revision number).
#    It is replaced with one derived from the package's bytes, so that a package with other
#    contents always has another code, as Windows Installer requires.
# Usage: scripts/make-msi.sh i686|x86_64 VERSION PROGRAM.exe OUTPUT.msi
# Environment: SOURCE_DATE_EPOCH, seconds since 1970 (default: the time of the last commit).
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
# shellcheck source=scripts/lib/reproducible.sh
source "$source_dir/scripts/lib/reproducible.sh"
windres=$arch-w64-mingw32-windres
for tool in wixl:wixl faketime:faketime msiinfo:msitools msibuild:msitools "$windres:binutils-mingw-w64-${arch/_/-}"; do
  command -v "${tool%%:*}" >/dev/null || { echo "${tool%%:*} is missing (Debian package ${tool#*:})" >&2; exit 1; }
done
epoch=$(source_date_epoch "$source_dir")

# wixl takes only source paths relative to the folder it runs in: the files are staged there.
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
cp "$program" "$stage/zelvane.exe"
cp "$source_dir/app/win32/zelvane.ico" "$stage/zelvane.ico"
touch -d "@$epoch" "$stage/zelvane.exe" "$stage/zelvane.ico"
output=$(realpath -m "$output")
mkdir -p "$(dirname "$output")"
product_code=$(name_guid "zelvane product $msi_arch $version")
# A stopped clock (faketime -f without "@"), in UTC; file times are reported as they are.
stopped() {
  TZ=UTC NO_FAKE_STAT=1 faketime -f "$(date -u -d "@$epoch" '+%Y-%m-%d %H:%M:%S')" "$@"
}
(cd "$stage" && stopped wixl -a "$msi_arch" -D Arch="$msi_arch" -D Version="$version" \
  -D ProductCode="$product_code" -D Exe=zelvane.exe -D Icon=zelvane.ico -o "$stage/package.msi" \
  "$source_dir/app/win32/zelvane.wxs")

# The program's own version (FILEVERSION of its version resource), as four numbers.
file_version=$("$windres" -i "$stage/zelvane.exe" -O rc | tr -d ' \t\r' | sed -n 's/^FILEVERSION//p' | head -n 1)
file_version=${file_version//,/.}
[[ "$file_version" =~ ^[0-9]+(\.[0-9]+){3}$ ]] ||
  { echo "no version resource in $program: '$file_version'" >&2; exit 1; }
product_name=$(msiinfo export "$stage/package.msi" Property | tr -d '\r' | sed -n 's/^ProductName\t//p')
[[ -n "$product_name" ]] || { echo "no ProductName in wixl's package" >&2; exit 1; }
language=1049
printf '\r\n\r\n1251\t_ForceCodepage\r\n' >"$stage/_ForceCodepage.idt"
# The texts are given in UTF-8; msibuild stores them in the database's code page.
stopped msibuild "$stage/package.msi" -i "$stage/_ForceCodepage.idt"
stopped msibuild "$stage/package.msi" \
  -q "UPDATE \`LaunchCondition\` SET \`Description\` = 'Уже установлена более новая версия $product_name.' WHERE \`Condition\` = 'NOT WIX_DOWNGRADE_DETECTED'" \
  -q "UPDATE \`File\` SET \`Version\` = '$file_version', \`Language\` = '$language' WHERE \`File\` = 'zelvane.exe'" \
  -q "INSERT INTO \`CustomAction\` (\`Action\`, \`Type\`, \`Source\`, \`Target\`) VALUES ('SetARPINSTALLLOCATION', 51, 'ARPINSTALLLOCATION', '[INSTALLDIR]')" \
  -q "INSERT INTO \`InstallExecuteSequence\` (\`Action\`, \`Sequence\`) VALUES ('SetARPINSTALLLOCATION', 1001)"

package_code() {
  msiinfo suminfo "$1" | sed -n 's/^Revision number (UUID): *//p'
}
# Replaces the text $2 by $3 (of the same length) in the file $1, which must hold it once.
replace_once() {
  local count
  count=$(FROM="$2" TO="$3" perl -0777 -pi -e '$n = s/\Q$ENV{FROM}\E/$ENV{TO}/g; END { print STDERR $n + 0 }' "$1" 2>&1 >/dev/null)
  [[ "$count" == 1 ]] || { echo "$1: '$2' found $count times, not once" >&2; exit 1; }
}
random_code=$(package_code "$stage/package.msi")
[[ "$random_code" =~ ^\{[0-9A-F-]{36}\}$ ]] || { echo "no package code in wixl's package: '$random_code'" >&2; exit 1; }
# The summary information written again with the language in the Template (its subject and
# author as wixl wrote them).
subject=$(msiinfo suminfo "$stage/package.msi" | sed -n 's/^Subject: //p')
author=$(msiinfo suminfo "$stage/package.msi" | sed -n 's/^Author: //p')
template=$(msiinfo suminfo "$stage/package.msi" | sed -n 's/^Template: //p')
stopped msibuild "$stage/package.msi" -s "$subject" "$author" "${template%%;*};$language" "$random_code"
blank="{00000000-0000-0000-0000-000000000000}"
replace_once "$stage/package.msi" "$random_code" "$blank"
code="{$(name_guid "zelvane package $(sha256sum <"$stage/package.msi")")}"
replace_once "$stage/package.msi" "$blank" "$code"
[[ $(package_code "$stage/package.msi") == "$code" ]] ||
  { echo "the package code reads back as '$(package_code "$stage/package.msi")', not $code" >&2; exit 1; }
mv "$stage/package.msi" "$output"
