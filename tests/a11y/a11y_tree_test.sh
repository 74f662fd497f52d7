#!/usr/bin/env bash
# Starts the built program on a private Xvfb display with a private D-Bus session and its own
# accessibility bus, runs a check of what a screen reader reads (the accessibility tree with
# a11y_tree_test.py, or the CHECK given), then ends the program through its menu, which also
# shows that the window still answers. The buses run in the test's own home and runtime folders.
# Fails, saying why, when a bus cannot start.
#
# Usage: a11y_tree_test.sh PROGRAM LSAN_SUPPRESSIONS [CHECK]
set -uo pipefail

program=${1:?usage: $0 PROGRAM LSAN_SUPPRESSIONS [CHECK]}
suppressions=${2:?usage: $0 PROGRAM LSAN_SUPPRESSIONS [CHECK]}
here=$(dirname "$(realpath "$0")")
check=${3:-$here/a11y_tree_test.py}

# shellcheck source=SCRIPTDIR/../lib/x11_session.sh
source "$here/../lib/x11_session.sh"

# Debian's python3, where python3-pyatspi installs its module, ahead of any other on PATH.
python=""
for candidate in /usr/bin/python3 python3; do
  if "$candidate" -c 'import pyatspi' 2>/dev/null; then
    python=$candidate
    break
  fi
done

require_tools "Debian packages xvfb, xauth, xdotool" Xvfb xauth xdotool
[[ -n "$python" ]] || fail "python3 cannot import pyatspi (Debian package python3-pyatspi)"
[[ -x "$program" ]] || fail "no program at $program"
program=$(realpath "$program")

make_work

begin "start Xvfb"
start_xvfb

begin "start the session bus and the accessibility bus, in the test's own folders"
private_session
start_session_bus

begin "start the program"
start_app QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
  LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$suppressions:print_suppressions=0" \
  "$program"
find_main 30

begin "read what a screen reader reads: $(basename "$check")"
timeout 90 "$python" "$check" || fail "$(basename "$check") failed"

exit_through_menu
echo "PASS in ${SECONDS} s"
