#!/usr/bin/env bash
# Starts the program where no window can be shown and checks that it says why in one line that
# names the missing variable or display, and exits with 1 instead of Qt's abort: no display
# variable at all, a Wayland socket that is not there, an X display that no server answers.
#
# Usage: display_missing_test.sh PROGRAM
set -uo pipefail

program=${1:?usage: $0 PROGRAM}
[[ -x "$program" ]] || { echo "FAIL: no program at $program" >&2; exit 1; }
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/runtime"

# An X display number without a server: no socket in /tmp/.X11-unix (nor, then, an abstract one
# of Xvfb's or Xorg's, which make both).
number=90
while [[ -e /tmp/.X11-unix/X$number ]]; do number=$((number + 1)); done

failed=0
# Usage: check_case NAME EXPECTED_TEXT [NAME=VALUE...] — runs the program with the variables given
# (and no display variables otherwise).
check_case() {
  local name=$1 expected=$2 code lines
  shift 2
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM XDG_RUNTIME_DIR="$work/runtime" "$@" \
    timeout 30 "$program" >"$work/out" 2>"$work/err"
  code=$?
  lines=$(wc -l <"$work/err")
  if ((code == 1 && lines == 1)) && grep -qF -- "$expected" "$work/err"; then
    echo "ok: $name: $(cat "$work/err")"
  else
    echo "FAIL: $name: exit code $code, $lines lines on stderr, want 1 and one line with" \
      "\"$expected\":" >&2
    cat "$work/err" >&2
    failed=1
  fi
}

check_case "no display variable" "neither WAYLAND_DISPLAY nor DISPLAY is set"
check_case "no compositor at WAYLAND_DISPLAY" "no Wayland compositor at WAYLAND_DISPLAY=gone" \
  WAYLAND_DISPLAY=gone
check_case "no X server on DISPLAY" "no X server answers on DISPLAY=:$number" DISPLAY=":$number"
((failed == 0)) && echo PASS
exit "$failed"
