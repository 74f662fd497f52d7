#!/usr/bin/env bash
# Checks the hardening marks of a Linux program, read with readelf: a position-independent
# program (PIE), read-only relocations (a GNU_RELRO segment) bound at start (BIND_NOW), the stack
# protector (it calls __stack_chk_fail) and FORTIFY (it calls at least one checked __*_chk
# function of the C library). With --shipped also: stripped as Debian ships it, without a symbol
# table and without the compilers' .comment section.
# Usage: check-elf-hardening.sh [--shipped] PROGRAM
# Exits 1 naming every mark that is missing.
set -uo pipefail
shipped=0
[[ "${1:-}" == --shipped ]] && { shipped=1; shift; }
program=${1:?usage: $0 [--shipped] PROGRAM}
failures=0
fail() {
  echo "FAIL $program: $*"
  failures=$((failures + 1))
}

header=$(readelf -hW "$program" 2>&1) || { echo "FAIL $program: readelf cannot read it"; exit 1; }
dynamic=$(readelf -dW "$program")
segments=$(readelf -lW "$program")
symbols=$(readelf --dyn-syms -W "$program" | awk '$7 == "UND" { sub(/@.*/, "", $8); print $8 }')
sections=$(readelf -SW "$program")

grep -q 'Type: *DYN' <<<"$header" && grep -q 'FLAGS_1.*PIE' <<<"$dynamic" ||
  fail "not a position-independent program (PIE)"
grep -q 'GNU_RELRO' <<<"$segments" || fail "no read-only relocations (no GNU_RELRO segment)"
grep -Eq '\(FLAGS\).*BIND_NOW|FLAGS_1.*NOW' <<<"$dynamic" || fail "not bound at start (no BIND_NOW)"
grep -qx '__stack_chk_fail' <<<"$symbols" || fail "no stack protector (__stack_chk_fail not called)"
fortified=$(grep -Ex '__[a-z0-9_]+_chk' <<<"$symbols" | grep -vx '__stack_chk_fail' | tr '\n' ' ')
[[ -n "$fortified" ]] || fail "no FORTIFY (no checked __*_chk function called)"
if ((shipped)); then
  grep -q ' \.symtab ' <<<"$sections" && fail "not stripped (a .symtab section)"
  grep -q ' \.comment ' <<<"$sections" && fail "a .comment section"
fi
((failures == 0)) && echo "ok $program: PIE, RELRO, BIND_NOW, stack protector, FORTIFY ($fortified)"
((failures == 0))
