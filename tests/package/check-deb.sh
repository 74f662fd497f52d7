#!/usr/bin/env bash
# Checks a Debian package of the program as Debian's own checker and conventions see it:
#  - lintian finds no error and no warning (its informational and pedantic tags are shown);
#  - the program it installs carries every hardening mark and is stripped as Debian strips it
#    (tests/app/check-elf-hardening.sh --shipped);
#  - it installs the terms (machine-readable copyright) and the changelog where Debian looks.
# Usage: check-deb.sh PACKAGE.deb
# Exits 1 naming every check that failed.
set -uo pipefail
deb=${1:?usage: $0 PACKAGE.deb}
source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
failures=0
fail() {
  echo "FAIL $deb: $*"
  failures=$((failures + 1))
}
command -v lintian >/dev/null || { echo "FAIL: lintian is missing (Debian package lintian)"; exit 1; }

# lintian says as root that it would rather not run as root: that line is no finding.
lintian --fail-on error,warning --display-info --pedantic "$deb" >"$work/lintian" 2>&1
status=$?
grep -v '^running with root privileges is not recommended!$' "$work/lintian"
((status == 0)) || fail "lintian reports errors or warnings (exit $status)"

dpkg-deb -x "$deb" "$work/tree" || fail "does not unpack"
"$source_dir/tests/app/check-elf-hardening.sh" --shipped "$work/tree/usr/bin/zelvane" ||
  fail "the program's hardening"
doc=$work/tree/usr/share/doc/zelvane
head -n 1 "$doc/copyright" 2>/dev/null |
  grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "no machine-readable copyright file"
version=$(dpkg-deb -f "$deb" Version)
zcat "$doc/changelog.gz" 2>/dev/null | head -n 1 | grep -qxF "zelvane ($version) unstable; urgency=medium" ||
  fail "the changelog's newest entry is not version $version"
((failures == 0)) && echo "ok $deb: lintian clean, hardened, terms and changelog"
((failures == 0))
