#!/usr/bin/env bash
# Inspects built Windows programs without running them (the i686 ones cannot run on this machine).
# Usage: check-pe.sh OBJDUMP i686|x86_64 [--gui|--console|--no-hardening] EXE...
#
# Every program: the PE format of its architecture (PE32 for i686, PE32+ for x86_64) and imports
# from Windows' own DLLs only, so that it starts on a bare Windows (a static build). A program
# after --gui also: the GUI subsystem (no console window), the icon, the version information and
# the manifest as resource 1, and the hardening it ships with: ASLR (DYNAMIC_BASE, and
# HIGH_ENTROPY_VA on x86_64), NX, TERMINAL_SERVICE_AWARE, NO_SEH on i686 (it registers no
# structured exception handlers), the subsystem version of Windows 7 (6.1), the stack protector
# and FORTIFY: calls to __stack_chk_fail and to a checked __*_chk function where the program has
# its symbols, else the messages of their run-time part (libssp), which only they link in.
# --no-hardening leaves the hardening out (a Debug build, or one with ZELVANE_HARDENING=OFF).
# Exits 1 naming every program and check that failed.
set -uo pipefail

objdump=${1:?usage: $0 OBJDUMP i686|x86_64 [--gui|--console] EXE...}
arch=${2:?}
shift 2
case "$arch" in
  i686) magic='(PE32)' arch_marks="NO_SEH" ;;
  x86_64) magic='(PE32+)' arch_marks="HIGH_ENTROPY_VA" ;;
  *) echo "unknown architecture '$arch'" >&2; exit 2 ;;
esac

# Lower case; the DLLs a static MinGW-w64 program on msvcrt may import.
system_dlls=" kernel32.dll user32.dll gdi32.dll comctl32.dll comdlg32.dll msvcrt.dll advapi32.dll
  shell32.dll ole32.dll oleaut32.dll uxtheme.dll shlwapi.dll version.dll dwmapi.dll imm32.dll
  winmm.dll oleacc.dll "
# Resource types by number: 14 group icon, 16 version, 24 manifest.
resource_types=(0x00000e 0x000010 0x000018)
resource_names=("icon" "version information" "manifest")

failures=0
fail() {
  echo "FAIL $exe: $*"
  failures=$((failures + 1))
}

# Prints "TYPE NAME" for every resource: the type table's entries are indented by three spaces,
# the name table's by five.
resources() {
  awk '$2 == "Entry:" && /^[0-9a-f]+   Entry:/ { type = $4; sub(/,$/, "", type) }
       $2 == "Entry:" && /^[0-9a-f]+     Entry:/ { name = $4; sub(/,$/, "", name); print type, name }' \
    <<<"$1"
}

# The hardening marks of the program whose `objdump -p` is $1.
check_hardening() {
  local dump=$1 marks mark major minor code
  marks=$(sed -n '/^DllCharacteristics/,/^SizeOfStackReserve/p' <<<"$dump")
  for mark in DYNAMIC_BASE NX_COMPAT TERMINAL_SERVICE_AWARE $arch_marks; do
    grep -qw "$mark" <<<"$marks" || fail "no $mark mark"
  done
  major=$(awk '$1 == "MajorSubsystemVersion" { print $2 }' <<<"$dump")
  minor=$(awk '$1 == "MinorSubsystemVersion" { print $2 }' <<<"$dump")
  [[ "$major.$minor" == 6.1 ]] || fail "subsystem version $major.$minor, not 6.1"
  # (Read whole before grep: grep -q ending a pipe early would fail it under pipefail.)
  if [[ $("$objdump" -t "$exe") == *$'\n['* ]]; then
    code=$("$objdump" -d "$exe" | grep -oE '(call|jmp) +[0-9a-f]+ <_*[a-z]+_chk(_fail)?>' | sed 's/.*<_*//; s/>//')
    grep -qx 'stack_chk_fail' <<<"$code" || fail "no stack protector (no call to __stack_chk_fail)"
    grep -Eqx '[a-z]+_chk' <<<"$code" || fail "no FORTIFY (no call to a checked __*_chk function)"
  else
    code=$(strings -a "$exe")
    grep -qF '*** stack smashing detected ***' <<<"$code" || fail "no stack protector (no libssp message)"
    grep -qF '*** buffer overflow detected ***' <<<"$code" || fail "no FORTIFY (no libssp message)"
  fi
}

check_program() {
  local gui=$1 dump dll dlls found i
  if ! dump=$("$objdump" -p "$exe" 2>&1); then
    fail "objdump cannot read it: ${dump##*$'\n'}"
    return
  fi
  grep -qF "$magic" <<<"$dump" || fail "not $magic: $(grep -m1 '^Magic' <<<"$dump")"
  dlls=$(sed -n 's/^[[:space:]]*DLL Name: //p' <<<"$dump" | tr '[:upper:]' '[:lower:]')
  [[ -n "$dlls" ]] || fail "no imported DLLs found"
  for dll in $dlls; do
    [[ "${system_dlls//$'\n'/ }" == *" $dll "* ]] || fail "imports the non-system DLL $dll"
  done
  if ((gui)); then
    grep -q '^Subsystem.*(Windows GUI)' <<<"$dump" ||
      fail "not a GUI program: $(grep -m1 '^Subsystem' <<<"$dump")"
    found=$(resources "$dump")
    for i in "${!resource_types[@]}"; do
      grep -q "^${resource_types[i]} " <<<"$found" || fail "no ${resource_names[i]} resource"
    done
    grep -qx '0x000018 0x000001' <<<"$found" || fail "the manifest is not resource 1"
    ((hardened)) && check_hardening "$dump"
  fi
  if ((failures == before)); then
    echo "ok $exe: $magic, imports ${dlls//$'\n'/ }"
  fi
}

gui=0
hardened=1
count=0
for exe in "$@"; do
  case "$exe" in
    --gui) gui=1; continue ;;
    --console) gui=0; continue ;;
    --no-hardening) hardened=0; continue ;;
  esac
  before=$failures
  count=$((count + 1))
  if [[ -f "$exe" ]]; then
    check_program "$gui"
  else
    fail "no such file"
  fi
done
((count > 0)) || { echo "no program given" >&2; exit 2; }
((failures == 0))
