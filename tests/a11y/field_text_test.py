#!/usr/bin/env python3
"""Asks the running program's one-line fields, over AT-SPI as a screen reader does, for the text
at, before and after each interesting offset by every boundary type, and checks each answer. A
call that gets no answer within CALL_TIMEOUT_MS (the window frozen) fails the test at once;
otherwise every wrong answer is listed.

The program must be running on the session bus in DBUS_SESSION_BUS_ADDRESS with Qt's
accessibility on. Exits 1 naming the first wrong answer.
"""
import sys
import warnings

import gi

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, GLib  # noqa: E402
import pyatspi  # noqa: E402

from a11y_tree_test import Failure, check, find_window, poll, set_field, snapshot, the  # noqa: E402

CALL_TIMEOUT_MS = 10000
# Qt 6.4 answers these calls, not their successor GetStringAtOffset.
warnings.filterwarnings("ignore", "Atspi.Text.get_text_", DeprecationWarning)

# The boundary types of each unit: a word's start and end give the same segment, and so do a
# sentence's and a line's.
BOUNDARIES = {
    "char": [pyatspi.TEXT_BOUNDARY_CHAR],
    "word": [pyatspi.TEXT_BOUNDARY_WORD_START, pyatspi.TEXT_BOUNDARY_WORD_END],
    "sentence": [pyatspi.TEXT_BOUNDARY_SENTENCE_START, pyatspi.TEXT_BOUNDARY_SENTENCE_END],
    "line": [pyatspi.TEXT_BOUNDARY_LINE_START, pyatspi.TEXT_BOUNDARY_LINE_END],
}
NONE = None

# Field, value, and per unit and offset the segments (start, end) at, before and after it; NONE:
# no segment. Words are runs of white space and of other characters; a field's text is one
# sentence and one line; at the end of the text there is no segment, before it the last one.
CASES = [
    ("Seem", "0032", {
        "char": {0: ((0, 1), NONE, (1, 2)), 1: ((1, 2), (0, 1), (2, 3)),
                 3: ((3, 4), (2, 3), NONE), 4: (NONE, (3, 4), NONE)},
        "word": {0: ((0, 4), NONE, NONE), 1: ((0, 4), NONE, NONE), 3: ((0, 4), NONE, NONE),
                 4: (NONE, (0, 4), NONE)},
        "sentence": {0: ((0, 4), NONE, NONE), 3: ((0, 4), NONE, NONE), 4: (NONE, (0, 4), NONE)},
        "line": {0: ((0, 4), NONE, NONE), 3: ((0, 4), NONE, NONE), 4: ((0, 4), NONE, NONE)},
    }),
    ("Имя функции", "ab  cd", {
        "char": {0: ((0, 1), NONE, (1, 2)), 3: ((3, 4), (2, 3), (4, 5)),
                 5: ((5, 6), (4, 5), NONE), 6: (NONE, (5, 6), NONE)},
        "word": {0: ((0, 2), NONE, (2, 4)), 1: ((0, 2), NONE, (2, 4)), 2: ((2, 4), (0, 2), (4, 6)),
                 3: ((2, 4), (0, 2), (4, 6)), 4: ((4, 6), (2, 4), NONE), 5: ((4, 6), (2, 4), NONE),
                 6: (NONE, (4, 6), NONE)},
        "sentence": {0: ((0, 6), NONE, NONE), 3: ((0, 6), NONE, NONE), 6: (NONE, (0, 6), NONE)},
        "line": {0: ((0, 6), NONE, NONE), 6: ((0, 6), NONE, NONE)},
    }),
    ("Bit", "", {unit: {0: (NONE, NONE, NONE)} for unit in BOUNDARIES}),
]

SIDES = ("at", "before", "after")


def ask(field, side, offset, boundary, what):
    call = {"at": field.getTextAtOffset, "before": field.getTextBeforeOffset,
            "after": field.getTextAfterOffset}[side]
    try:
        return call(offset, boundary)
    except GLib.GError as error:
        raise Failure(f"{what}: no answer within {CALL_TIMEOUT_MS} ms ({error.message})")


def check_field(app, name, value, table):
    """The wrong answers, each named; a call with no answer fails at once."""
    if value:
        set_field(app, name, value)
    field = the(snapshot(app), "text", name).acc.queryText()
    check(field.getText(0, -1) == value, f"{name!r} holds {field.getText(0, -1)!r}, want {value!r}")
    wrong = []
    for unit, offsets in table.items():
        for offset, wanted in offsets.items():
            for side, segment in zip(SIDES, wanted):
                start, end = segment or (-1, -1)
                for boundary in BOUNDARIES[unit]:
                    what = f"{name!r} = {value!r}: text {side} {offset} by {boundary}"
                    answer = tuple(ask(field, side, offset, boundary, what))
                    if answer != (value[start:end], start, end):
                        wrong.append(f"{what}: {answer}, want {(value[start:end], start, end)}")
    return wrong


def main():
    Atspi.set_timeout(CALL_TIMEOUT_MS, CALL_TIMEOUT_MS)
    try:
        app = poll(30, "the window did not reach the accessibility bus", find_window)
        poll(10, "the tree did not fill", lambda: len(snapshot(app)) > 20)
        wrong = []
        for name, value, table in CASES:
            wrong += check_field(app, name, value, table)
            print(f"{name!r} = {value!r}: every boundary answered")
        check(not wrong, f"{len(wrong)} wrong answers:\n  " + "\n  ".join(wrong))
    except Failure as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        return 1
    print("every answer as expected")
    return 0


if __name__ == "__main__":
    sys.exit(main())
