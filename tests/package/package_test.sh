#!/usr/bin/env bash
# The Debian package from end to end, on this machine: packs it from a Release build with cpack,
# checks its control fields and what lintian and the hardening check say of it
# (tests/package/check-deb.sh), installs it with dpkg, checks the installed
# files, starts the installed /usr/bin/zelvane on a private Xvfb display until its window has
# drawn its first frame, closes it from its menu, and removes the package, checking that its
# files are gone. Every wait is bounded. Whatever happens, the program, the display, the package
# and the temporary folder are gone at the end.
#
# Usage: package_test.sh SOURCE_DIR BUILD_DIR CPACK — BUILD_DIR holds a Release build of the program
# Exits 77 (skipped) unless run as root, and when a package named zelvane is already installed:
# the test would replace it and then remove it.
set -uo pipefail

source_dir=${1:?usage: $0 SOURCE_DIR BUILD_DIR CPACK}
build_dir=${2:?usage: $0 SOURCE_DIR BUILD_DIR CPACK}
cpack=${3:?usage: $0 SOURCE_DIR BUILD_DIR CPACK}

# The sizes drawn that the hicolor theme lists.
sizes=(16 24 32 48 64 128 256)
icon_dir=/usr/share/icons/hicolor
installed_files=(/usr/bin/zelvane /usr/share/applications/zelvane.desktop
  "$icon_dir/scalable/apps/zelvane.svg" /usr/share/man/man1/zelvane.1.gz
  /usr/share/man/ru/man1/zelvane.1.gz /usr/share/doc/zelvane/copyright
  /usr/share/doc/zelvane/changelog.gz)
for size in "${sizes[@]}"; do installed_files+=("$icon_dir/${size}x${size}/apps/zelvane.png"); done

installed=0

# shellcheck source=SCRIPTDIR/../lib/x11_session.sh
source "$(dirname "${BASH_SOURCE[0]}")/../lib/x11_session.sh"

# Run by the library's cleanup once the program and the display are gone.
extra_cleanup() {
  if ((installed)); then
    dpkg --purge zelvane >/dev/null 2>&1 || echo "cleanup: dpkg --purge zelvane failed" >&2
  fi
}

package_status() {
  dpkg-query -W -f='${db:Status-Abbrev}' zelvane 2>/dev/null
}

if [[ $(id -u) -ne 0 ]]; then
  echo "SKIP: installing a package needs root"
  exit 77
fi
if [[ $(package_status) == i* ]]; then
  echo "SKIP: a zelvane package is installed already; this test would remove it"
  exit 77
fi
require_tools "Debian packages dpkg-dev, file, desktop-file-utils, xvfb, xauth, xdotool, x11-utils" \
  dpkg dpkg-deb dpkg-shlibdeps file desktop-file-validate Xvfb xauth xdotool xprop

make_work

begin "pack the package"
[[ -x "$build_dir/app/zelvane" ]] || fail "no program built in $build_dir"
(cd "$build_dir" && "$cpack" -G DEB -B "$work/out") >"$work/step.log" 2>&1 || fail "cpack failed"
debs=("$work"/out/zelvane_*.deb)
[[ ${#debs[@]} -eq 1 && -f ${debs[0]} ]] || fail "expected one zelvane_*.deb, found: ${debs[*]}"
deb=${debs[0]}
echo "$(basename "$deb"), $(stat -c %s "$deb") bytes"

begin "check the control fields"
field() { dpkg-deb -f "$deb" "$1"; }
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build_dir/CMakeCache.txt")
[[ $(field Package) == zelvane ]] || fail "Package is '$(field Package)'"
[[ -n "$version" && $(field Version) == "$version" ]] ||
  fail "Version is '$(field Version)', the project's is '$version'"
[[ $(field Section) == utils ]] || fail "Section is '$(field Section)'"
maintainer_form='^[^<]+ <[^>]+@[^>]+>$'
[[ $(field Maintainer) =~ $maintainer_form ]] || fail "Maintainer is '$(field Maintainer)'"
depends=$(field Depends)
echo "Depends: $depends"
# Read from the binary by dpkg-shlibdeps (libc6 and the Qt libraries it links), and the font.
for needed in libc6 libqt6core6 libqt6gui6 libqt6widgets6 fonts-liberation; do
  [[ ", $depends," == *", $needed"[\ ,]* ]] || fail "Depends lacks $needed: $depends"
done
recommends=$(field Recommends)
for wanted in qt6-translations-l10n qt6-wayland; do
  [[ ", $recommends," == *", $wanted"[\ ,]* ]] || fail "Recommends lacks $wanted: $recommends"
done

begin "lintian and the hardening marks"
"$source_dir/tests/package/check-deb.sh" "$deb" || fail "the package's checks"

begin "install with dpkg"
installed=1
dpkg -i "$deb" >"$work/step.log" 2>&1 || fail "dpkg -i failed"
[[ $(package_status) == ii* ]] || fail "the package is not installed: '$(package_status)'"

begin "check the installed files"
listed=$(dpkg -L zelvane)
for file in "${installed_files[@]}"; do
  [[ -f "$file" ]] || fail "$file is missing"
  grep -qx "$file" <<<"$listed" || fail "$file is not in the package's file list"
done
[[ -x /usr/bin/zelvane ]] || fail "/usr/bin/zelvane is not executable"
for size in 20 40; do
  if grep -q "^$icon_dir/${size}x${size}/" <<<"$listed"; then
    fail "an icon in $icon_dir/${size}x${size}, a size the theme does not list"
  fi
done
for size in "${sizes[@]}"; do
  cmp -s "$icon_dir/${size}x${size}/apps/zelvane.png" "$source_dir/app/icons/$size.png" ||
    fail "the ${size}x${size} icon is not app/icons/$size.png"
done
cmp -s "$icon_dir/scalable/apps/zelvane.svg" "$source_dir/app/icons/zelvane.svg" ||
  fail "the scalable icon is not app/icons/zelvane.svg"
desktop-file-validate /usr/share/applications/zelvane.desktop >"$work/step.log" 2>&1 ||
  fail "the desktop entry is not valid"
entry=/usr/share/applications/zelvane.desktop
if ! grep -qx 'Exec=zelvane' "$entry" || ! grep -qx 'Icon=zelvane' "$entry"; then
  fail "the desktop entry does not start zelvane with its icon"
fi

begin "start the installed program on Xvfb"
start_xvfb
start_app /usr/bin/zelvane
find_main 20
# The program hands its icon to the window system only after its window's first frame: the
# icon's largest image on the window shows that the frame was drawn.
first_frame() { xprop -id "$main" _NET_WM_ICON 2>/dev/null | grep -q 'Icon (128 x 128)'; }
poll 10 first_frame || fail "the window has no icon 10 s after it appeared: no first frame"
echo "window $main on $DISPLAY drew its first frame"

begin "close it from its menu"
menu_item last
wait_app_exit 15 Выход

begin "remove the package"
dpkg -r zelvane >"$work/step.log" 2>&1 || fail "dpkg -r failed"
for file in "${installed_files[@]}"; do
  [[ ! -e "$file" ]] || fail "$file is still there after dpkg -r"
done
dpkg --purge zelvane >"$work/step.log" 2>&1 || fail "dpkg --purge failed"
status=$(package_status)
[[ -z "$status" || $status == un* || $status == pn* ]] || fail "dpkg still knows the package: '$status'"
installed=0

echo "PASS in ${SECONDS} s"
