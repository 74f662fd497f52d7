#!/usr/bin/env bash
# The built program answers --help and --version with no display at all (no DISPLAY,
# WAYLAND_DISPLAY or QT_QPA_PLATFORM), on standard output with exit code 0, and refuses any other
# argument in one line on standard error with exit code 2; a full standard output is an error.
# Usage: program_command_line.sh PROGRAM VERSION
set -uo pipefail
program=${1:?usage: $0 PROGRAM VERSION}
version=${2:?usage: $0 PROGRAM VERSION}
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
failures=0

# Usage: expect EXIT_CODE STDOUT_PATTERN STDERR_PATTERN ARG... (patterns: grep -Ex on the whole
# output joined into one line; "" for an empty one)
expect() {
  local code=$1 out_pattern=$2 err_pattern=$3 got out err
  shift 3
  timeout 20 env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" "$@" \
    >"$work/out" 2>"$work/err"
  got=$?
  out=$(tr '\n' '|' <"$work/out")
  err=$(tr '\n' '|' <"$work/err")
  if [[ $got != "$code" ]] || ! grep -Eqx -- "$out_pattern" <<<"$out" ||
    ! grep -Eqx -- "$err_pattern" <<<"$err"; then
    echo "FAIL zelvane $*: exit $got (expected $code), stdout [$out], stderr [$err]"
    failures=$((failures + 1))
  else
    echo "ok zelvane $*: exit $got"
  fi
}

expect 0 "zelvane ${version//./\\.}\|" "" --version
expect 0 "usage: zelvane \[--help \| --version\]\|\|.*--version  show the version and exit\|.*" "" --help
usage="zelvane: unexpected argument '.*'; usage: zelvane \[--help \| --version\]\|"
expect 2 "" "$usage" --bogus
expect 2 "" "$usage" -platform offscreen
expect 2 "" "$usage" --version extra

# Standard output on a full device: the answer is lost, and that is no success.
if [[ -w /dev/full ]]; then
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 20 "$program" --version \
    >/dev/full 2>"$work/err"
  got=$?
  if [[ $got != 1 ]] || ! grep -q "could not be written" "$work/err"; then
    echo "FAIL zelvane --version >/dev/full: exit $got, stderr [$(cat "$work/err")]"
    failures=$((failures + 1))
  else
    echo "ok zelvane --version >/dev/full: exit 1"
  fi
fi
((failures == 0))
