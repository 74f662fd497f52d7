#!/usr/bin/env bash
# Reads a Windows program's version back from the program itself and checks that it is the
# project's: the version resource decompiled by the resource compiler (FILEVERSION and
# PRODUCTVERSION, the "FileVersion" and "ProductVersion" texts) and the manifest's identity.
# Usage: check-version.sh WINDRES VERSION EXE...
# VERSION is the project's (1 to 4 numbers); Windows writes four, the missing ones are 0.
set -uo pipefail

windres=${1:?usage: $0 WINDRES VERSION EXE...}
version=${2:?}
shift 2
[[ $# -gt 0 ]] || { echo "no program given" >&2; exit 2; }
[[ "$version" =~ ^[0-9]+(\.[0-9]+){0,3}$ ]] || { echo "not a version: '$version'" >&2; exit 2; }
IFS=. read -r -a parts <<<"$version.0.0.0"
numbers="${parts[0]},${parts[1]},${parts[2]},${parts[3]}"
text="${parts[0]}.${parts[1]}.${parts[2]}.${parts[3]}"

failures=0
fail() {
  echo "FAIL $exe: $*"
  failures=$((failures + 1))
}

for exe in "$@"; do
  before=$failures
  if ! rc=$("$windres" -i "$exe" -O rc 2>&1); then
    fail "the resource compiler cannot read it: ${rc##*$'\n'}"
    continue
  fi
  # Spaces dropped, so that "1, 0, 0, 0" and "1,0,0,0" read the same.
  rc=$(tr -d ' \t\r' <<<"$rc")
  for key in FILEVERSION PRODUCTVERSION; do
    found=$(sed -n "s/^$key//p" <<<"$rc" | head -n 1)
    [[ "$found" == "$numbers" ]] || fail "$key is '$found', not $numbers"
  done
  for key in FileVersion ProductVersion; do
    found=$(sed -n "s/^VALUE\"$key\",\"\\(.*\\)\"$/\\1/p" <<<"$rc" | head -n 1)
    [[ "$found" == "$text" ]] || fail "the text $key is '$found', not $text"
  done
  identity=$(strings -a "$exe" | grep -o '<assemblyIdentity type="win32" name="Zelvane" version="[^"]*"' | head -n 1)
  [[ "$identity" == *"version=\"$text\"" ]] || fail "the manifest's identity is '$identity', not version $text"
  ((failures == before)) && echo "ok $exe: version $text"
done
((failures == 0))
