#!/usr/bin/env bash
# Starts the built program at twice the scale (QT_SCALE_FACTOR=2) on a private 1280 x 1024 Xvfb
# display, where the window at its designed place (233, 109) would reach past the right edge,
# and checks that the whole window lies on the screen, at its designed height.
#
# Usage: x11_scaled_test.sh PROGRAM
set -uo pipefail

program=${1:?usage: $0 PROGRAM}

# shellcheck source=SCRIPTDIR/../lib/x11_session.sh
source "$(dirname "${BASH_SOURCE[0]}")/../lib/x11_session.sh"

require_tools "Debian packages xvfb, xauth, xdotool" Xvfb xauth xdotool
[[ -x "$program" ]] || fail "no program at $program"
program=$(realpath "$program")

make_work

begin "start Xvfb at 1280 x 1024"
start_xvfb 1280x1024x24
echo "display $DISPLAY"

begin "start the program at twice the scale"
start_app QT_SCALE_FACTOR=2 "$program"
poll 30 main_shown || fail "the main window did not appear within 30 s"

begin "the window lies within the screen"
# The window may move once after it is shown: wait until its place holds still.
place() { xdo getwindowgeometry --shell "$main" | grep -E '^(X|Y|WIDTH|HEIGHT)=' | tr '\n' ' '; }
previous=""
settled() {
  local now
  now=$(place)
  [[ -n "$now" && "$now" == "$previous" ]] || { previous=$now; sleep 0.2; false; }
}
poll 10 settled || fail "the window's place did not settle"
eval "$previous"
echo "window at $X,$Y, $WIDTH x $HEIGHT"
((WIDTH == 984)) || fail "unexpected window width $WIDTH (492 at twice the scale)"
((X >= 0 && Y >= 0 && X + WIDTH <= 1280 && Y + HEIGHT <= 1024)) ||
  fail "the window at $X,$Y, $WIDTH x $HEIGHT reaches past the 1280 x 1024 screen"
# It moved no further than it had to: up to the right edge, at its designed height.
((X + WIDTH == 1280 && Y == 218)) || fail "the window moved further than it had to: $X,$Y"

echo "PASS in ${SECONDS} s"
