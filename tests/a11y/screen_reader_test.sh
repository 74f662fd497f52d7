#!/usr/bin/env bash
# The real screen reader (Orca) on the built program, on a private Xvfb display with a window
# manager, a private D-Bus session and speech server, all in the test's own folders. What Orca
# says is read from its debug output, one "SPEECH OUTPUT" line per utterance. On the page "Seem",
# by keyboard only: the page's help text is heard once per visit, with the page's tab; each field
# is heard by its name; a value typed is heard whole when the focus comes back to the field; after
# a box, the focus is heard back in the window.
#
# Usage: screen_reader_test.sh PROGRAM LSAN_SUPPRESSIONS
set -uo pipefail

program=${1:?usage: $0 PROGRAM LSAN_SUPPRESSIONS}
suppressions=${2:?usage: $0 PROGRAM LSAN_SUPPRESSIONS}
here=$(dirname "$(realpath "$0")")

# xdotool reads the typed text in the locale's encoding.
export LC_ALL=C.UTF-8

# shellcheck source=SCRIPTDIR/../lib/x11_session.sh
source "$here/../lib/x11_session.sh"

helpers=()
extra_cleanup() {
  local pid
  for pid in "${helpers[@]}"; do
    kill "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  done
}

require_tools "Debian packages orca, speech-dispatcher, openbox, xvfb, xauth, xdotool, util-linux" \
  orca speech-dispatcher openbox Xvfb xauth xdotool unshare script
[[ -x "$program" ]] || fail "no program at $program"
program=$(realpath "$program")

make_work
speech=$work/orca.out

begin "start Xvfb, a window manager, the buses and the speech server"
start_xvfb
private_session
start_session_bus
openbox --sm-disable >"$work/openbox.log" 2>&1 &
helpers+=($!)
# Speech goes to a module that writes it to a file: there is no sound device.
mkdir -p "$work/speechd/modules"
cat >"$work/speechd/speechd.conf" <<CONF
AudioOutputMethod "libao"
AddModule "logger" "sd_generic" "logger.conf"
DefaultModule logger
LanguageDefaultModule "ru" "logger"
LanguageDefaultModule "en" "logger"
CONF
cat >"$work/speechd/modules/logger.conf" <<CONF
GenericExecuteSynth "printf '%s\\\\n' \\'\$DATA\\' >> $work/speech.txt"
GenericLanguage "en" "en" "utf-8"
GenericLanguage "ru" "ru" "utf-8"
AddVoice "en" "MALE1" "logger"
AddVoice "ru" "MALE1" "logger"
CONF
speech-dispatcher -s -t 0 -C "$work/speechd" >"$work/speechd.log" 2>&1 &
helpers+=($!)
export SPEECHD_ADDRESS=unix_socket:$XDG_RUNTIME_DIR/speech-dispatcher/speechd.sock
poll 15 test -S "$XDG_RUNTIME_DIR/speech-dispatcher/speechd.sock" ||
  { cat "$work/speechd.log" >&2; fail "the speech server did not start"; }

begin "start the program and the screen reader"
# Qt hands each key to the screen reader first and waits for its answer; one that comes too
# late (under load) leaves Qt's copy of the key event unfreed (QSpiApplication::keyEventError),
# which LeakSanitizer cannot name in Qt's frames. The leak check is the tree test's, which runs
# the same program on the same bus.
start_app QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
  LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$suppressions:print_suppressions=0" \
  ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
  "$program"
find_main 30
mkdir -p "$work/orca"
# Orca refuses to start beside another of the same user: a PID namespace of its own. Its debug
# output is line-buffered only on a terminal.
script -qfec "unshare --pid --fork --mount-proc --kill-child orca -u $work/orca --debug-file /dev/stdout" \
  /dev/null >"$speech" 2>"$work/orca.err" </dev/null &
helpers+=($!)

# The utterances so far, one a line.
said() {
  grep -a "SPEECH OUTPUT: '" "$speech" | sed -E "s/.*SPEECH OUTPUT: '([^']*)'.*/\1/"
}

# Remembers how much has been said, so that the next wait looks only at what follows.
mark() {
  heard=$(said | wc -l)
}

# Waits at most 20 s for an utterance after the mark that matches the extended regular
# expression whole; fails with what was said since.
hear() {
  local pattern=$1
  saying() { said | tail -n +$((heard + 1)) | grep -qxE -- "$pattern"; }
  poll 20 saying || fail "not heard /$pattern/; said since: $(said | tail -n +$((heard + 1)) | tr '\n' '|')"
}

# Presses a key and waits for what the screen reader must say then.
press() {
  local key=$1 pattern=$2
  mark
  xdo key "$key" || fail "pressing $key failed"
  hear "$pattern"
}

help_start='Введите название функции, номер seem'
help_count() {
  said | grep -c "^$help_start"
}

begin "the window: its page's help text once, with the tab"
heard=0
hear 'Seem page tab list\.?'
hear "$help_start.*"
focus_window "$main"

begin "each field by its name, a value typed into each"
fields=("Seem" "Rec" "Offset" "Bit" "Установить значение \[1/0\]")
values=(0032 0001 43 0 1)
for i in "${!fields[@]}"; do
  press Tab "${fields[$i]} text\."
  xdo type "${values[$i]}" || fail "typing ${values[$i]} failed"
done
press Tab "Имя функции text\."

begin "each value heard whole as the focus comes back"
for ((i = ${#fields[@]} - 1; i >= 0; i--)); do
  press shift+Tab "${fields[$i]} text\."
  hear "${values[$i]}( selected)?\.?"
done

begin "the page OpCode; a box, and the focus heard back after it"
(($(help_count) == 1)) || fail "the help text was said $(help_count) times on one visit"
press ctrl+Tab 'OpCode page tab list\.?|OpCode page tab\.?'
# From the tab row: the write request, the answer's field (the read request is complete), then
# "Рассчитать OpCode".
press Tab 'Запрос на запись.*'
press Tab 'F2\(D\) text\.'
press Tab 'Рассчитать OpCode push button\.?'
# No answer typed: the missing-input box.
press Return '.*Значение F2\(D\) не введено.*'
press Return 'Рассчитать OpCode push button\.?'

begin "the help text once per visit of the page"
press ctrl+shift+Tab 'Seem page tab list\.?|Seem page tab\.?'
hear "$help_start.*"
(($(help_count) == 2)) || fail "the help text was said $(help_count) times on two visits"

exit_through_menu
echo "PASS in ${SECONDS} s"
