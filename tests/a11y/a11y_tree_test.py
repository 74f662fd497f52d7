#!/usr/bin/env python3
"""Reads the running program's accessibility tree over AT-SPI, as a screen reader does, and checks
it: the controls' roles, names, descriptions and states, the labels, nothing hidden beyond the page
not shown, and the read request's state after page switches made through the tabs' own actions.

The program must be running on the session bus in DBUS_SESSION_BUS_ADDRESS with Qt's
accessibility on. Exits 1 naming the first failed check.
"""
import sys
import time

import pyatspi

WINDOW = "Zelvane by Ruspo"
HELP_START = "Введите название функции, номер seem"
INCOMPLETE = "Запрос не готов: заполните Seem, Rec и Offset на вкладке Seem"
READY = "Запрос готов"

# Every control that takes the focus at the start: role, name, states it must have, states it
# must not have, and the start of its description (None: no description).
# The fields of the page "Seem" say what each takes; the help text is the page's, read with its
# tab.
FIELD = ({"editable", "focusable", "enabled"}, {"multi line", "read only"})
MEMO = ({"focusable", "multi line", "read only"}, {"editable"})
CONTROLS = [
    ("text", "Имя функции", *FIELD, "Название функции"),
    ("text", "Seem", *FIELD, "Номер seem, до 4 шестнадцатеричных цифр"),
    ("text", "Rec", *FIELD, "Номер записи, до 4 шестнадцатеричных цифр"),
    ("text", "Offset", *FIELD, "Смещение, до 2 шестнадцатеричных цифр"),
    ("text", "Bit", *FIELD, "Номер бита"),
    ("text", "Установить значение [1/0]", *FIELD, "1 или 0"),
    # Disabled until the read request is complete.
    ("text", "F2(D)", {"editable", "focusable"}, {"enabled", "multi line"}, None),
    ("text", "Запрос на чтение", *MEMO, INCOMPLETE),
    ("text", "Запрос на запись", *MEMO, None),
    ("push button", "Рассчитать OpCode", {"focusable", "enabled"}, set(), None),
    ("push button", "Сохранить OpCode", {"focusable"}, {"enabled", "sensitive"}, None),
    ("page tab list", "Seem", {"focusable", "enabled"}, set(), HELP_START),
    ("page tab", "Seem", {"selected", "visible"}, set(), HELP_START),
    ("page tab", "OpCode", {"visible"}, {"selected"}, None),
]

# The labels as shown; the help text is read with its runs of spaces, as shown.
LABELS = [
    "Имя функции:",
    "Seem:",
    "Rec:",
    "Offset:",
    "Bit:",
    "Установить значение [1/0]:",
    "F1:0",
    "F2(D):",
    "Для входа в меню opcode наберите  [menu] 7 1 5 9 0 2 *",
]
LABEL_ROLES = {"label", "static"}


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


class Node:
    def __init__(self, acc, parent):
        self.acc = acc
        self.parent = parent
        self.role = acc.getRoleName()
        self.name = acc.name or ""
        self.description = acc.description or ""
        self.states = {pyatspi.stateToString(s) for s in acc.getState().getStates()}
        self.children = []

    def __str__(self):
        return f"[{self.role}] {self.name!r}"


def poll(seconds, what, probe):
    deadline = time.monotonic() + seconds
    while True:
        result = probe()
        if result:
            return result
        if time.monotonic() > deadline:
            raise Failure(f"{what} within {seconds} s")
        time.sleep(0.1)


def find_window():
    for app in pyatspi.Registry.getDesktop(0):
        if app is None:
            continue
        for window in app:
            if window is not None and window.name == WINDOW:
                return app
    return None


def snapshot(app):
    """The whole tree, read afresh."""
    try:
        app.clearCache()
    except AttributeError:
        pass
    nodes = []

    def walk(acc, parent):
        node = Node(acc, parent)
        nodes.append(node)
        for child in acc:
            if child is not None:
                node.children.append(walk(child, node))
        return node

    walk(app, None)
    return nodes


def the(nodes, role, name):
    found = [n for n in nodes if n.role == role and n.name == name]
    check(len(found) == 1, f"{len(found)} objects with role {role!r} and name {name!r}, want one")
    return found[0]


def check_control(nodes, role, name, wanted, unwanted, description):
    node = the(nodes, role, name)
    check(wanted <= node.states, f"{node}: states {sorted(node.states)} lack {sorted(wanted - node.states)}")
    check(not unwanted & node.states, f"{node}: has states {sorted(unwanted & node.states)}")
    if description is None:
        check(node.description == "", f"{node}: unexpected description {node.description!r}")
    else:
        check(node.description.startswith(description),
              f"{node}: description {node.description!r}, want it to start with {description!r}")


def check_tree(nodes):
    frames = [n for n in nodes if n.name == WINDOW]
    check(len(frames) == 1 and frames[0].role == "frame", "the window is not one frame named " + WINDOW)
    for row in CONTROLS:
        check_control(nodes, *row)
    tab_list = the(nodes, "page tab list", "Seem")
    check([str(c) for c in tab_list.children] == ["[page tab] 'Seem'", "[page tab] 'OpCode'"],
          f"the tab list holds {[str(c) for c in tab_list.children]}, want the two tabs only")

    label_texts = {n.name for n in nodes if n.role in LABEL_ROLES}
    for text in LABELS:
        check(text in label_texts, f"no label {text!r} (labels: {sorted(label_texts)})")
    check(any(t.startswith(HELP_START) and " " * 74 in t for t in label_texts),
          "no help label read with its runs of spaces")

    for node in nodes:
        if "focusable" in node.states:
            check(node.name.strip() != "", f"a focusable {node.role!r} has no name")
        check(node.role != "push button" or node.name in ("Рассчитать OpCode", "Сохранить OpCode"),
              f"an unexpected button {node} is in the tree")
        # Something not shown is allowed only as a whole page not shown, a menu not open, or a
        # memo's scroll bar.
        hidden_root = "visible" not in node.states and node.parent and "visible" in node.parent.states
        if hidden_root:
            allowed = (node.parent.role == "layered pane" or node.role == "popup menu"
                       or "multi line" in node.parent.states)
            check(allowed, f"hidden {node} under {node.parent} is in the tree")


def press_tab(app, name):
    tab = the(snapshot(app), "page tab", name)
    action = tab.acc.queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    check(names, f"the tab {name!r} offers no action")
    action.doAction(0)
    poll(10, f"the tab {name!r} was not selected",
         lambda: "selected" in the(snapshot(app), "page tab", name).states)


def set_field(app, name, text):
    field = the(snapshot(app), "text", name)
    check(field.acc.queryEditableText().setTextContents(text), f"could not set {name!r}")
    poll(10, f"the field {name!r} did not show {text!r}",
         lambda: the(snapshot(app), "text", name).acc.queryText().getText(0, -1) == text)


def read_request_state(app, description, answer_enabled):
    nodes = snapshot(app)
    memo = the(nodes, "text", "Запрос на чтение")
    check("showing" in memo.states, "the read request is not showing after the switch")
    check(memo.description == description,
          f"the read request's description is {memo.description!r}, want {description!r}")
    answer = the(nodes, "text", "F2(D)")
    check(("enabled" in answer.states) == answer_enabled,
          f"F2(D) enabled is {'enabled' in answer.states}, want {answer_enabled}")


def main():
    try:
        app = poll(30, "the window did not reach the accessibility bus", find_window)
        nodes = poll(10, "the tree did not fill", lambda: (lambda n: len(n) > 20 and n)(snapshot(app)))
        check_tree(nodes)
        print("start: roles, names, descriptions, states and labels as expected")

        press_tab(app, "OpCode")
        read_request_state(app, INCOMPLETE, False)
        print("OpCode with no entries: the read request says it is not ready")

        press_tab(app, "Seem")
        for name, text in (("Seem", "0032"), ("Rec", "0001"), ("Offset", "43")):
            set_field(app, name, text)
        press_tab(app, "OpCode")
        read_request_state(app, READY, True)
        check("enabled" not in the(snapshot(app), "push button", "Сохранить OpCode").states,
              "Save is enabled before a calculation")
        print("OpCode with Seem, Rec and Offset: the read request says it is ready")
    except Failure as failure:
        print(f"FAIL: {failure}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
