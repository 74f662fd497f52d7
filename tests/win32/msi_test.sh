#!/usr/bin/env bash
# Installs, upgrades and removes the Windows Installer packages under Wine's 64-bit msiexec, as a
# user or an administrator would, silently:
#  - the packages' tables as Windows Installer reads them: the package's language in the summary
#    information's Template, the program's version and language in the File table, the database's
#    code page 1251 with the downgrade refusal in Russian;
#  - an older 64-bit package (0.9.0, built here from the same description) is installed, then the
#    1.0 packages of both architectures: the older one must be replaced in place, leaving one
#    entry in the list of installed programs, of the new version, which names its install
#    location; the older package is then refused (a downgrade) and changes nothing;
#  - each program lies in its Program Files folder, byte for byte the program of the portable zip;
#    each has a Start-menu shortcut to it with the program's icon, and an installed-programs entry
#    (name, version, publisher) with that icon;
#  - the installed 64-bit program shows its window and ends with exit code 0 through its menu
#    (the 32-bit one cannot run on this machine kind);
#  - both are removed, and their files, folders, shortcuts and registry entries are gone.
# Whatever happens, every package is removed again at the end, so that the prefix stays as found.
#
# Usage: msi_test.sh PACKAGE_DIR PROGRAM64.exe
#   PACKAGE_DIR   holds zelvane-VERSION-win32/-win64 .msi and .zip (scripts/package-windows.sh)
#   PROGRAM64.exe the 64-bit program, packaged here as the older version
# Environment: WINEPREFIX, the prefix (scripts/wine-prefix.sh); DISPLAY, an X display with no
# window manager, or none for a private Xvfb; a Wine server already running in the prefix.
set -uo pipefail

packages=$(realpath "${1:?usage: $0 PACKAGE_DIR PROGRAM64.exe}")
program64=$(realpath "${2:?usage: $0 PACKAGE_DIR PROGRAM64.exe}")
source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
icon="$source_dir/app/win32/zelvane.ico"
old_version=0.9.0

lib="$source_dir/tests/lib"
# shellcheck source=SCRIPTDIR/../lib/x11_session.sh
source "$lib/x11_session.sh"
# shellcheck source=SCRIPTDIR/../lib/wine_session.sh
source "$lib/wine_session.sh"

uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'
uninstall_key32='HKLM\Software\Wow6432Node\Microsoft\Windows\CurrentVersion\Uninstall'
products_key='HKLM\Software\Classes\Installer\Products'
drive_c="${WINEPREFIX:-}/drive_c"
dir64="$drive_c/Program Files/Zelvane"
dir32="$drive_c/Program Files (x86)/Zelvane"
name64="Zelvane (64-bit)"
name32="Zelvane"
# A per-machine shortcut belongs in the common Start menu; Wine's installer puts it in the
# user's. Either counts.
start_menus=("$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs"
  "$drive_c"/users/*/AppData/Roaming/Microsoft/Windows/Start\ Menu/Programs)

msiexec() {
  timeout --kill-after=5 120 "$wine" msiexec "$@" /qn >>"$work/step.log" 2>&1
}

# Removes every package this test may have installed; a package not installed is no error.
installing=0
extra_cleanup() {
  ((installing)) || return
  local msi
  for msi in "$msi64" "$msi32" "$work/old.msi"; do
    [[ -f "$msi" ]] && msiexec /x "$msi"
  done
}

# Prints the value $3 of the installed-programs entry named $2 in the registry view $1.
entry_value() {
  timeout 60 "$wine" reg query "$1" /s 2>/dev/null | tr -d '\r' | awk -v want="$2" -v key="$3" '
    /^HKEY_/ { if (found) exit; value = "" }
    $1 == key { sub("^ *" key " +REG_[A-Z_]+ *", ""); value = $0 }
    $1 == "DisplayName" { sub(/^ *DisplayName +REG_SZ +/, ""); if ($0 == want) found = 1 }
    END { if (found) print value }'
}

# Prints "name|version|publisher" for each entry of a registry view's installed-programs list
# whose name starts with Zelvane.
entries() {
  timeout 60 "$wine" reg query "$1" /s 2>/dev/null | tr -d '\r' | awk '
    function flush() { if (name ~ /^Zelvane/) print name "|" version "|" publisher }
    /^HKEY_/ { flush(); name = version = publisher = "" }
    $1 == "DisplayName" { sub(/^ *DisplayName +REG_SZ +/, ""); name = $0 }
    $1 == "DisplayVersion" { sub(/^ *DisplayVersion +REG_SZ +/, ""); version = $0 }
    $1 == "Publisher" { sub(/^ *Publisher +REG_SZ +/, ""); publisher = $0 }
    END { flush() }'
}

expect_entries() {
  local key=$1 expected=$2 got
  got=$(entries "$key")
  [[ "$got" == "$expected" ]] ||
    fail "installed-programs entries in $key: expected [$expected], found [$got]"
}

# The Unix path of a Windows path on drive C:.
unix_path() {
  local path=${1#[Cc]:\\}
  echo "$drive_c/${path//\\//}"
}

# Checks that the installed product named $1 has the program's icon as its product icon.
check_product_icon() {
  local name=$1 icon_path
  icon_path=$(timeout 60 "$wine" reg query "$products_key" /s 2>/dev/null | tr -d '\r' | awk -v want="$name" '
    /^HKEY_/ { if (found) exit; icon = "" }
    $1 == "ProductIcon" { sub(/^ *ProductIcon +REG_SZ +/, ""); icon = $0 }
    $1 == "ProductName" { sub(/^ *ProductName +REG_SZ +/, ""); if ($0 == want) found = 1 }
    END { if (found) print icon }')
  [[ -n "$icon_path" ]] || fail "no product icon registered for \"$name\""
  cmp -s "$(unix_path "$icon_path")" "$icon" ||
    fail "the product icon of \"$name\" ($icon_path) is not the program's icon"
}

find_shortcut() {
  local menu
  for menu in "${start_menus[@]}"; do
    [[ -f "$menu/$1.lnk" ]] && { echo "$menu/$1.lnk"; return 0; }
  done
  return 1
}

# Checks the shortcut named $1: it starts the program at the Windows path $2, with the icon.
check_shortcut() {
  local name=$1 target=$2 lnk text icon_path
  lnk=$(find_shortcut "$name") || fail "no Start-menu shortcut \"$name.lnk\""
  # The target is kept in the system's 8-bit code page, the icon's path in UTF-16.
  text=$(strings -a "$lnk" && strings -a -el "$lnk")
  grep -qxF "$target" <<<"$text" || fail "the shortcut \"$name\" does not start $target"
  icon_path=$(grep -m 1 -ioE '[A-Z]:\\.*\.ico$' <<<"$text") ||
    fail "the shortcut \"$name\" names no icon file"
  cmp -s "$(unix_path "$icon_path")" "$icon" ||
    fail "the shortcut \"$name\" shows $icon_path, not the program's icon"
}

require_tools "Debian packages wixl, msitools, binutils, xvfb, xauth, xdotool" wixl msiinfo strings Xvfb xauth xdotool
[[ -n "${WINEPREFIX:-}" && -f "$WINEPREFIX/system.reg" ]] ||
  fail "no Wine prefix in WINEPREFIX=${WINEPREFIX:-}"
found=("$packages"/zelvane-*-win64.msi)
msi64=${found[0]}
msi32=${msi64%-win64.msi}-win32.msi
version=${msi64##*/zelvane-}
version=${version%-win64.msi}
[[ -f "$msi64" && -f "$msi32" ]] || fail "no zelvane-VERSION-win64.msi and -win32.msi in $packages"
make_work

begin "the prefix holds no Zelvane yet"
[[ ! -e "$dir64" && ! -e "$dir32" ]] || fail "a Zelvane folder exists in Program Files already"
expect_entries "$uninstall_key" ""
expect_entries "$uninstall_key32" ""

begin "the packages' tables"
for bits in 32 64; do
  msi=$packages/zelvane-$version-win$bits.msi
  template=$(msiinfo suminfo "$msi" | sed -n 's/^Template: //p')
  language=$(msiinfo export "$msi" Property | tr -d '\r' | sed -n 's/^ProductLanguage\t//p')
  [[ -n "$language" && ";${template#*;};" == *";$language;"* ]] ||
    fail "win$bits: the Template '$template' does not list the ProductLanguage '$language'"
  IFS=. read -r -a parts <<<"$version.0.0.0"
  expected="zelvane.exe|${parts[0]}.${parts[1]}.${parts[2]}.${parts[3]}|1049"
  got=$(msiinfo export "$msi" File | tr -d '\r' | awk -F '\t' '$1 == "zelvane.exe" { print $1 "|" $5 "|" $6 }')
  [[ "$got" == "$expected" ]] || fail "win$bits: the File table gives [$got], not [$expected]"
  codepage=$(msiinfo export "$msi" _ForceCodepage | tr -d '\r' | awk -F '\t' '$2 == "_ForceCodepage" { print $1 }')
  [[ "$codepage" == 1251 ]] || fail "win$bits: the database's code page is '$codepage', not 1251"
  message=$(msiinfo export "$msi" LaunchCondition | tr -d '\r' | awk -F '\t' '$1 == "NOT WIX_DOWNGRADE_DETECTED" { print $2 }')
  [[ "$message" == "Уже установлена более новая версия Zelvane"* ]] ||
    fail "win$bits: the downgrade message is '$message'"
done

begin "the programs of the portable zips"
for bits in 32 64; do
  mkdir "$work/zip$bits"
  (cd "$work/zip$bits" && cmake -E tar xf "$packages/zelvane-$version-win$bits.zip") ||
    fail "unpacking the win$bits zip failed"
done

begin "install the older 64-bit package ($old_version)"
installing=1
"$source_dir/scripts/make-msi.sh" x86_64 "$old_version" "$program64" "$work/old.msi" \
  >>"$work/step.log" 2>&1 || fail "building the older package failed"
msiexec /i "$work/old.msi" || fail "msiexec /i of the older package failed"
expect_entries "$uninstall_key" "$name64|$old_version|Ruspo"

begin "install $version of both architectures over it"
msiexec /i "$msi64" || fail "msiexec /i $msi64 failed"
msiexec /i "$msi32" || fail "msiexec /i $msi32 failed"
expect_entries "$uninstall_key" "$name64|$version|Ruspo"
expect_entries "$uninstall_key32" "$name32|$version|Ruspo"
# Usage: expect_location KEY NAME LOCATION — the entry names its install location; on a mismatch
# the whole registry view is shown, with reg's exit status (seen once: an empty location).
expect_location() {
  local location status
  location=$(entry_value "$1" "$2" InstallLocation)
  [[ "$location" == "$3" ]] && return 0
  timeout 60 "$wine" reg query "$1" /s 2>&1 | tr -d '\r' >&2
  status=${PIPESTATUS[0]}
  fail "the entry \"$2\" names the install location '$location', not '$3' (reg query: exit $status)"
}
expect_location "$uninstall_key" "$name64" 'C:\Program Files\Zelvane\'
expect_location "$uninstall_key32" "$name32" 'C:\Program Files (x86)\Zelvane\'

begin "the older package is refused over the newer one"
# (Wine's installer logs neither the refusal's text nor Windows' exit code 1603 for it: the text
# is checked in the tables above, the refusal here by what it leaves.)
msiexec /i "$work/old.msi" && fail "msiexec installed $old_version over $version"
expect_entries "$uninstall_key" "$name64|$version|Ruspo"
cmp "$dir64/zelvane.exe" "$work/zip64/zelvane.exe" || fail "the refused package changed the installed program"

begin "installed files, shortcuts and icons"
cmp "$dir64/zelvane.exe" "$work/zip64/zelvane.exe" || fail "the installed 64-bit program differs"
cmp "$dir32/zelvane.exe" "$work/zip32/zelvane.exe" || fail "the installed 32-bit program differs"
check_shortcut "$name64" 'C:\Program Files\Zelvane\zelvane.exe'
check_shortcut "$name32" 'C:\Program Files (x86)\Zelvane\zelvane.exe'
check_product_icon "$name64"
check_product_icon "$name32"

begin "start the installed 64-bit program and end it from its menu"
[[ -n "${DISPLAY:-}" ]] || start_xvfb
wine_start_app "$dir64/zelvane.exe"
find_wine_main 60
wine_menu_item last
wait_app_exit 30 Exit

begin "remove both"
msiexec /x "$msi64" || fail "msiexec /x $msi64 failed"
msiexec /x "$msi32" || fail "msiexec /x $msi32 failed"
[[ ! -e "$dir64" ]] || fail "$dir64 is still there"
[[ ! -e "$dir32" ]] || fail "$dir32 is still there"
for name in "$name64" "$name32"; do
  lnk=$(find_shortcut "$name") && fail "the shortcut $lnk is still there"
done
expect_entries "$uninstall_key" ""
expect_entries "$uninstall_key32" ""
if timeout 60 "$wine" reg query "$products_key" /s 2>/dev/null | tr -d '\r' | grep -q 'ProductName.*Zelvane'; then
  fail "a Zelvane product is still registered under $products_key"
fi
installing=0
echo "PASS in ${SECONDS} s"
