#!/usr/bin/env bash
# Checks that a Windows program, stripped as it ships, stays within a size in bytes.
# Usage: check-size.sh STRIP MAX_BYTES EXE
set -euo pipefail
strip=${1:?usage: $0 STRIP MAX_BYTES EXE}
limit=${2:?}
exe=${3:?}
stripped=$(mktemp)
trap 'rm -f "$stripped"' EXIT
"$strip" -o "$stripped" "$exe"
size=$(stat -c %s "$stripped")
if ((size > limit)); then
  echo "FAIL $exe: $size bytes stripped, more than $limit"
  exit 1
fi
echo "ok $exe: $size bytes stripped (at most $limit)"
