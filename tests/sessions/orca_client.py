#!/usr/bin/python3
"""Walks the YOX window by keyboard alone, through the X server or a Wayland compositor's own
input, and checks what Orca says.

Usage: orca_client.py ORCA-DEBUG-FILE [mutter|kwin]   (Orca and the program running, a fresh
log in the current directory; under X the window active, under a compositor the client closes
the window at the end). Exits non-zero with the differences found.
"""
import re
import subprocess
import sys
import os

# The harness the clients share (lib/), wherever the client is started from.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))

import pyatspi
from gi.repository import GLib

from atspi_support import application, check, find, finish, pump, wait_for

DEBUG_FILE = sys.argv[1]
COMPOSITOR = sys.argv[2] if len(sys.argv) > 2 else None
if COMPOSITOR:
    from compositor_input import compositor_input, give_keyboard
    compositor = compositor_input(COMPOSITOR)
    MODIFIERS = {"alt": "Alt", "shift": "Shift"}


def send(name):
    """Presses a key, xdotool's way of naming it (alt+s), through the X server or the
    compositor."""
    if COMPOSITOR:
        compositor.press(*(MODIFIERS.get(k, k) for k in name.split("+")))
    else:
        subprocess.run(["xdotool", "key", "--clearmodifiers", name], check=True)

# An entry of Orca's debug file begins with its time; its further lines are indented as wide.
ENTRY = re.compile(r"^\d\d:\d\d:\d\d\.\d+ - ", re.M)
INDENT = "\n" + " " * len("00:00:00.000000 - ")
SPOKEN = re.compile(r"SPEECH OUTPUT: '(.*?)'(?: voice=\S+)? ?\{'established'", re.S)


def spoken():
    """Everything Orca has said so far, one utterance an item."""
    with open(DEBUG_FILE, encoding="utf-8", errors="replace") as f:
        entries = ENTRY.split(f.read().replace("\r\n", "\n"))[1:]
    said = []
    for entry in entries:
        match = SPOKEN.match(entry.replace(INDENT, "\n"))
        if match:
            said.append(match.group(1))
    return said


def key(name, *expected):
    """Presses a key and waits until Orca has said each of `expected` since; what it said."""
    start = len(spoken())
    send(name)
    heard = lambda: spoken()[start:]
    check(wait_for(lambda: all(e in heard() for e in expected)),
          "after %s Orca says %r, not only %r" % (name, list(expected), heard()))
    return heard()


def record(former, event, new):
    return "Former State: %s\nEvent: %s\nNew State: %s\n" % (former, event, new)


# What the program tells a screen reader beside the focus: a new state said at the focused
# control, as a change of its description. The toolkit sends only the events that it has learnt
# someone listens to, so the listener is registered before the walk begins.
described = []


def on_description(event):
    try:
        described.append((event.source.getRoleName(), str(event.any_data)))
    except GLib.Error:  # gone by now
        pass


pyatspi.Registry.registerEventListener(on_description, "object:property-change:accessible-description")

check(wait_for(lambda: "Exit push button." in spoken(), 20), "Orca reads the window: %r" % spoken())
if COMPOSITOR and not give_keyboard(compositor, "protocol.txt"):
    sys.exit("the window has no keyboard")  # a Space on Exit would end the program
key("Tab", "Add DSA Local push button.")

# The new state is said where the user is, and the user is still there: the next Tab goes on
# from the button to the next one enabled. Nothing claims that the list took the focus.
said = key("space", "Adding Local")
said += key("Tab", "Succeeded push button.")
claims = [s for s in said if "List with" in s or s.startswith("State (Click to force)")]
check(not claims, "after Space on a button Orca is told the focus moved: %r" % claims)

# The replay: each record as the pane now shows it, then the state the end of it returns to.
key("alt+s", record("", "Simulation launched", "Null"))
key("alt+n", record("Null", "Add DSA Local", "Adding Local"))
key("alt+n", "Null")

# The list, where the focus comes to it, says its current row; a row forced by the keys there is
# said once, as the list's; Restart's new state is said at the button.
key("Tab", "Exit push button.")
key("Tab", "Add DSA Local push button.")
key("Tab", "Add DSA Remote push button.")
key("Tab", "List with 9 items.", "Null.")
said = key("Up", "Nominal.")
# A button pressed for the user by the screen reader leaves the focus in the list: the new state
# is the list's row and is said once, as the row, and the list tells it no second time.
start, told = len(spoken()), len(described)
find(application("yox").getChildAtIndex(0), "Change DSC Local", "push button").queryAction().doAction(0)
check(wait_for(lambda: "Changing Local." in spoken()[start:]), "Orca says the new row: %r" % spoken()[start:])
pump(1)  # a second telling would follow at once
heard = spoken()[start:] + [text for role, text in described[told:] if role == "list"]
check(sum("Changing Local" in s for s in heard) == 1, "the state said once in the list: %r" % heard)
said += key("alt+r", "Restart and Clear Log push button.", "Null")
check(said.count("Nominal.") + said.count("Nominal") == 1, "the forced state said once: %r" % said)

# The window's menu opened by a key starts on its first item, greyed or not, which is said;
# Escape goes back to the button the user was at, and Alt leaves the menu mode that Escape left.
key("shift+F10", "Restore grayed.")
key("Down", "Move.")
key("Escape", "Restart and Clear Log push button.")
send("alt")
if COMPOSITOR:
    # Ended by Exit's own action rather than a key: a key that the program hands to the screen
    # reader as it quits is never given back to it.
    exit_button = find(application("yox").getChildAtIndex(0), "Exit", "push button")
    try:
        exit_button.queryAction().doAction(0)
    except GLib.Error:  # a program that has ended gives no answer
        pass
    check(wait_for(lambda: application("yox") is None), "Exit ends the program")
    compositor.stop()
finish("Orca session ok")
