#!/usr/bin/python3
"""Reads and drives the YOX window the way a screen reader does, through AT-SPI only.

Usage: atspi_client.py APP-NAME READY-FILE   (in the current directory, on an AT-SPI bus of its
own; the program is started once READY-FILE exists, when the client listens). Exits non-zero
with the first difference found.
"""
import sys
import os

# The harness the clients share (lib/), wherever the client is started from.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))
import time

import pyatspi
from gi.repository import GLib
import atspi_support
from atspi_support import caught_up, check, find, finish, wait_for
from flow_table import LIST_ROWS, enable_set

APP, READY = sys.argv[1:3]

# The tree a screen reader walks, written from the window's template: role, name, children.
EXPECTED_TREE = [
    ("dialog", "YOX", [
        ("push button", "Exit", []),
        ("label", "Dynamic Service Flow State Machine (YOX)", []),
        ("panel", "Event / DSx Message", [
            ("panel", "Add DSA", [
                ("push button", "Add DSA Local", []),
                ("push button", "Add DSA Remote", []),
            ]),
            ("panel", "Change DSC", [
                ("push button", "Change DSC Local", []),
                ("push button", "Change DSC Remote", []),
            ]),
            ("push button", "Succeeded", []),
            ("push button", "Failed", []),
            ("push button", "Erred-Deleted", []),
            ("push button", "Ended", []),
        ]),
        ("list", "State (Click to force)", [("list item", name, []) for name in LIST_ROWS]),
        ("label", "State (Click to force)", []),
        ("label", "Log view", []),
        ("label", "Log view", []),  # the log view pane, named by what it is while empty
        ("push button", "Restart and Clear Log", []),
        ("panel", "Log view", [
            ("push button", "Show Log", []),
            ("push button", "Next State Trans.", []),
            ("push button", "Quit", []),
        ]),
    ]),
]

EVENT_BUTTONS = ["Add DSA Local", "Add DSA Remote", "Change DSC Local", "Change DSC Remote",
                 "Succeeded", "Failed", "Erred-Deleted", "Ended"]

events = []
# Whatever said it was enabled or disabled from outside the tree: not among its parent's children.
ENABLING = ("object:state-changed:enabled", "object:state-changed:sensitive")
strays = []


def find_app():
    for _ in range(200):
        app = atspi_support.application(APP)
        if app is not None:
            return app
        time.sleep(0.1)
    sys.exit("no application named %s on the accessibility bus" % APP)


def tree(node):
    return [(c.getRoleName(), c.name, tree(c)) for c in node]


def on_event(event):
    events.append((event.type, event.source.name, event.source.getRoleName(), event.detail1))
    if event.type in ENABLING and event.source.getIndexInParent() < 0:
        strays.append((event.type, event.source.getRoleName(), event.source.name))


# Listening before the program starts: the toolkit sends only the events that it has learnt
# someone listens to, and learns that at its start.
pyatspi.Registry.registerEventListener(on_event, "object:state-changed:selected",
                                       "object:text-changed:insert",
                                       "object:state-changed:showing",
                                       *ENABLING)
open(READY, "w").close()
app = find_app()
check(tree(app) == EXPECTED_TREE, "the tree of roles and names:\n%r" % (tree(app),))
dialog = app.getChildAtIndex(0)
pane = next(c for c in dialog if c.getRoleName() == "label" and c.description == "Log view")
state_list = find(dialog, "State (Click to force)", "list")
check(pane.name == "Log view" and pane.queryText().getText(0, -1) == "", "the pane starts empty")


def button(name):
    return find(dialog, name, "push button")


def press(name):
    action = button(name).queryAction()
    names = [action.getName(i) for i in range(action.nActions)]
    check("Press" in names, "%s offers Press, not only %r" % (name, names))
    action.doAction(names.index("Press"))


def selected_state():
    rows = [item.name for item in state_list
            if item.getState().contains(pyatspi.STATE_SELECTED)]
    return rows[0] if len(rows) == 1 else rows


def enabled_buttons():
    return "".join("1" if button(b).getState().contains(pyatspi.STATE_ENABLED) else "0"
                   for b in EVENT_BUTTONS)


def expect_state(state, buttons, how):
    # A screen reader hears the new state from the selection event of its row.
    check(wait_for(lambda: ("object:state-changed:selected", state, "list item", 1) in events),
          "%s: the row %s announced as selected" % (how, state))
    check(selected_state() == state, "%s: %s selected, not %r" % (how, state, selected_state()))
    check(enabled_buttons() == buttons,
          "%s: event buttons %s, not %s" % (how, buttons, enabled_buttons()))


def replay_step(name, expected_text):
    events.clear()
    press(name)
    check(wait_for(lambda: pane.queryText().getText(0, -1) == expected_text),
          "%s: the pane reads %r, not %r" % (name, expected_text, pane.queryText().getText(0, -1)))
    check(pane.name == expected_text, "%s: the pane's name is its text" % name)
    check(pane.description == "Log view", "%s: the pane's description stays" % name)
    caught_up(dialog)  # every event the handler raised
    inserts = [e for e in events if e[0] == "object:text-changed:insert" and e[2] == "label"]
    check(len(inserts) == 1, "%s: one text change announced, not %d" % (name, len(inserts)))


def about_box():
    return next((w for w in app if w.name == "About YOX"), None)


def log_bytes():
    with open("YOXLog.txt", "rb") as f:
        return f.read()


# Behind the About box the window takes no input: its controls say they are disabled and
# refuse every action, as they refuse the mouse. The box comes from the window's menu (a right
# click on the window's background, then its key A), by input that AT-SPI itself synthesizes:
# the toolkit leaves popup menus out of the tree.
extents = dialog.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
events.clear()
pyatspi.Registry.generateMouseEvent(extents.x + 5, extents.y + 5, "b3c")
check(wait_for(lambda: any(e[0] == "object:state-changed:showing" and e[2] == "popup menu"
                           and e[3] == 1 for e in events)), "the window's menu opens")
menus = [e[1] for e in events if e[0] == "object:state-changed:showing" and e[2] == "popup menu"]
check(menus and all(name == "System" for name in menus), "the window's menu is named: %r" % menus)
pyatspi.Registry.generateKeyboardEvent(ord("a"), None, pyatspi.KEY_SYM)
check(wait_for(lambda: about_box() is not None), "the About box opens")
before = log_bytes()
controls = [button(b) for b in EVENT_BUTTONS + ["Restart and Clear Log", "Show Log", "Exit"]]
check(wait_for(lambda: not any(c.getState().contains(pyatspi.STATE_ENABLED)
                               for c in controls + [state_list])),
      "behind the About box every control says it is disabled: %r" % (
          [c.name for c in controls + [state_list] if c.getState().contains(pyatspi.STATE_ENABLED)],))
for name in ["Add DSA Local", "Add DSA Remote", "Restart and Clear Log", "Show Log", "Exit"]:
    action = button(name).queryAction()
    for i in range(action.nActions):
        action.doAction(i)
rows = [item.name for item in state_list]
state_list.queryTable().addRowSelection(rows.index("Deleting"))
item = find(state_list, "Nominal", "list item").queryAction()
item.doAction([item.getName(i) for i in range(item.nActions)].index("Toggle"))
caught_up(dialog)  # the actions above have been handled
check(log_bytes() == before, "behind the About box nothing was written: %r" % (log_bytes(),))
check(selected_state() == "Null", "behind the About box the state stays Null, not %r" % (selected_state(),))
check(about_box() is not None, "the About box is still open")
ok = find(about_box(), "OK", "push button").queryAction()
ok.doAction([ok.getName(i) for i in range(ok.nActions)].index("Press"))
check(wait_for(lambda: about_box() is None), "the About box closes")
check(wait_for(lambda: enabled_buttons() == enable_set("Null") and
               state_list.getState().contains(pyatspi.STATE_ENABLED)),
      "after the About box the controls are as before: %s" % enabled_buttons())

# A session through the accessibility interfaces alone.
events.clear()
press("Add DSA Local")
expect_state("Adding Local", enable_set("Adding Local"), "Press on Add DSA Local")
events.clear()
press("Succeeded")
expect_state("Nominal", enable_set("Nominal"), "Press on Succeeded")
rows = [item.name for item in state_list]
events.clear()
state_list.queryTable().addRowSelection(rows.index("Deleting"))
expect_state("Deleting", enable_set("Deleting"), "selecting Deleting in the list")
events.clear()
item = find(state_list, "Adding Remote", "list item").queryAction()
item.doAction([item.getName(i) for i in range(item.nActions)].index("Toggle"))
expect_state("Adding Remote", enable_set("Adding Remote"), "toggling the row Adding Remote")

# The replay, as the pane holds each record: the whole of it, line ends as held, "&" prefixes
# resolved, high bytes decoded as drawn.
seeded = "".join(["Former State: Adding\rLocal\n", "Event: Tom & Jerry \u20ac \u2026\n"] +
                 ["Line %d of a record longer than the pane\n" % n for n in range(1, 31)] +
                 ["New State: Null\n"])


def record(former, event, new):
    return "Former State: %s\nEvent: %s\nNew State: %s\n" % (former, event, new)


records = [seeded, record("", "Simulation launched", "Null"),
           record("Null", "Add DSA Local", "Adding Local"),
           record("Adding Local", "Succeeded", "Nominal"),
           record("Nominal", "State forced", "Deleting"),
           record("Deleting", "State forced", "Adding Remote")]
replay_step("Show Log", records[0])
check(not state_list.getState().contains(pyatspi.STATE_ENABLED), "the list is disabled")
# A disabled list takes no selection, from assistive technology either.
state_list.queryTable().addRowSelection(rows.index("Nominal"))
caught_up(dialog)
check(selected_state() == "Adding Remote", "the disabled list kept its row, not %r" % (selected_state(),))
for text in records[1:]:
    replay_step("Next State Trans.", text)
events.clear()
press("Next State Trans.")
expect_state("Null", enable_set("Null"), "the end of the replay")
check(pane.queryText().getText(0, -1) == "" and pane.name == "Log view",
      "the pane is blank after the replay, and named")
# The list disabled and enabled again (behind the About box, during the replay) said so itself,
# and no part of it that the tree does not hold.
check(not strays, "events from outside the tree: %r" % strays)

try:
    press("Exit")
except GLib.Error:  # a program that has ended gives no answer
    pass
check(wait_for(lambda: atspi_support.application(APP) is None), "Exit ends the program")
finish("accessibility session ok")
