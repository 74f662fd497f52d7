#!/usr/bin/env bash
# The Debian package from end to end, on this machine: builds it (a Release build of its own in a
# temporary folder), checks its control fields, installs it with dpkg, checks the installed
# files, starts the installed /usr/bin/zelvane on a private Xvfb display until its window has
# drawn its first frame, closes it from its menu, and removes the package, checking that its
# files are gone. Every wait is bounded. Whatever happens, the program, the display, the package
# and the temporary folder are gone at the end.
#
# Usage: package_test.sh SOURCE_DIR CMAKE CPACK GENERATOR CXX_COMPILER
# Exits 77 (skipped) unless run as root, and when a package named zelvane is already installed:
# the test would replace it and then remove it.
set -uo pipefail

source_dir=${1:?usage: $0 SOURCE_DIR CMAKE CPACK GENERATOR CXX_COMPILER}
cmake=${2:?}
cpack=${3:?}
generator=${4:?}
cxx=${5:?}

sizes=(16 20 24 32 40 48 64 128)
icon_dir=/usr/share/icons/hicolor
installed_files=(/usr/bin/zelvane /usr/share/applications/zelvane.desktop
  "$icon_dir/scalable/apps/zelvane.svg")
for size in "${sizes[@]}"; do installed_files+=("$icon_dir/${size}x${size}/apps/zelvane.png"); done

step="set-up"
work=""
xvfb_pid=""
app_pid=""
installed=0

fail() {
  echo "FAIL [$step]: $*" >&2
  if [[ -n "$work" && -s "$work/step.log" ]]; then
    echo "--- output of the step ---" >&2
    tail -n 40 "$work/step.log" >&2
  fi
  if [[ -n "$work" && -s "$work/app.err" ]]; then
    echo "--- program stderr ---" >&2
    cat "$work/app.err" >&2
  fi
  exit 1
}

cleanup() {
  if [[ -n "$app_pid" ]] && kill -0 "$app_pid" 2>/dev/null; then
    kill "$app_pid" 2>/dev/null
    wait "$app_pid" 2>/dev/null
  fi
  if [[ -n "$xvfb_pid" ]]; then
    kill "$xvfb_pid" 2>/dev/null
    wait "$xvfb_pid" 2>/dev/null
  fi
  if ((installed)); then
    dpkg --purge zelvane >/dev/null 2>&1 || echo "cleanup: dpkg --purge zelvane failed" >&2
  fi
  [[ -n "$work" ]] && rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 1' INT TERM

begin() {
  step=$1
  echo "--- $step (at ${SECONDS} s)"
  : >"$work/step.log"
}

# Bounded wait: retries the command until it succeeds or `seconds` pass.
poll() {
  local seconds=$1
  shift
  local deadline=$((SECONDS + seconds))
  until "$@"; do
    ((SECONDS < deadline)) || return 1
    sleep 0.1
  done
}

package_status() {
  dpkg-query -W -f='${db:Status-Abbrev}' zelvane 2>/dev/null
}

app_running() {
  local stat
  stat=$(cat "/proc/$app_pid/stat" 2>/dev/null) || return 1
  stat=${stat##*) }
  [[ ${stat%% *} != Z ]]
}

if [[ $(id -u) -ne 0 ]]; then
  echo "SKIP: installing a package needs root"
  exit 77
fi
if [[ $(package_status) == i* ]]; then
  echo "SKIP: a zelvane package is installed already; this test would remove it"
  exit 77
fi
for tool in dpkg dpkg-deb dpkg-shlibdeps file desktop-file-validate Xvfb xdotool xprop; do
  command -v "$tool" >/dev/null ||
    fail "$tool is missing (Debian packages dpkg-dev, file, desktop-file-utils, xvfb, xdotool, x11-utils)"
done

work=$(mktemp -d) || fail "mktemp failed"
mkdir -p "$work/out" "$work/config" "$work/runtime"
chmod 700 "$work/runtime"

begin "build the package"
"$cmake" -S "$source_dir" -B "$work/build" -G "$generator" -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_CXX_COMPILER="$cxx" -DZELVANE_TESTS=OFF -DZELVANE_BENCH=OFF -DZELVANE_SANITIZE=OFF \
  >"$work/step.log" 2>&1 || fail "configuring failed"
"$cmake" --build "$work/build" --parallel "$(nproc)" >>"$work/step.log" 2>&1 || fail "building failed"
(cd "$work/build" && "$cpack" -G DEB -B "$work/out") >>"$work/step.log" 2>&1 || fail "cpack failed"
debs=("$work"/out/zelvane_*.deb)
[[ ${#debs[@]} -eq 1 && -f ${debs[0]} ]] || fail "expected one zelvane_*.deb, found: ${debs[*]}"
deb=${debs[0]}
echo "$(basename "$deb"), $(stat -c %s "$deb") bytes"

begin "check the control fields"
field() { dpkg-deb -f "$deb" "$1"; }
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$work/build/CMakeCache.txt")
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
[[ $(field Recommends) == *qt6-translations-l10n* ]] ||
  fail "Recommends is '$(field Recommends)'"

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
for size in "${sizes[@]}"; do
  cmp -s "$icon_dir/${size}x${size}/apps/zelvane.png" "$source_dir/app/icons/$size.png" ||
    fail "the ${size}x${size} icon is not app/icons/$size.png"
done
cmp -s "$icon_dir/scalable/apps/zelvane.svg" "$source_dir/app/icons/zelvane.svg" ||
  fail "the scalable icon is not app/icons/zelvane.svg"
desktop-file-validate /usr/share/applications/zelvane.desktop >"$work/step.log" 2>&1 ||
  fail "the desktop entry is not valid"
entry=/usr/share/applications/zelvane.desktop
grep -qx 'Exec=zelvane' "$entry" && grep -qx 'Icon=zelvane' "$entry" ||
  fail "the desktop entry does not start zelvane with its icon"

begin "start the installed program on Xvfb"
Xvfb -displayfd 3 -nolisten tcp -noreset -screen 0 1024x768x24 3>"$work/display" \
  >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
display_ready() { grep -qs '^[0-9][0-9]*$' "$work/display"; }
poll 15 display_ready || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$(head -n 1 "$work/display")"
(
  cd "$work" &&
    exec env -u WAYLAND_DISPLAY -u SESSION_MANAGER QT_QPA_PLATFORM=xcb \
      XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" \
      /usr/bin/zelvane >"$work/app.out" 2>"$work/app.err"
) &
app_pid=$!
main=$(timeout 20 xdotool search --sync --onlyvisible --limit 1 --name '^Zelvane by Ruspo$' \
  2>/dev/null)
[[ -n "$main" ]] || fail "no visible window named \"Zelvane by Ruspo\" within 20 s"
# The program hands its icon to the window system only after its window's first frame: the
# icon's largest image on the window shows that the frame was drawn.
first_frame() { xprop -id "$main" _NET_WM_ICON 2>/dev/null | grep -q 'Icon (128 x 128)'; }
poll 10 first_frame || fail "the window has no icon 10 s after it appeared: no first frame"
echo "window $main on $DISPLAY drew its first frame"

begin "close it from its menu"
eval "$(timeout 10 xdotool getwindowgeometry --shell "$main" | grep -E '^HEIGHT=')"
bar=$((HEIGHT - 352))
((bar > 0)) || fail "unexpected window height $HEIGHT"
timeout 10 xdotool mousemove --window "$main" 22 $((bar / 2)) click 1 || fail "clicking Файл failed"
find_popup() {
  popup=$(xdotool search --onlyvisible --pid "$app_pid" 2>/dev/null | grep -vx "$main" | head -n 1)
  [[ -n "$popup" ]]
}
poll 10 find_popup || fail "the Файл menu did not open"
eval "$(timeout 10 xdotool getwindowgeometry --shell "$popup" | grep -E '^(WIDTH|HEIGHT)=')"
# "Выход" is the last of the menu's three rows (Save, a separator, Exit).
timeout 10 xdotool mousemove --window "$popup" $((WIDTH / 3)) $((HEIGHT - HEIGHT / 4)) click 1 ||
  fail "clicking Выход failed"
poll 15 eval '! app_running' || fail "the program still runs 15 s after Выход"
wait "$app_pid"
code=$?
app_pid=""
((code == 0)) || fail "the program ended with exit code $code"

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
