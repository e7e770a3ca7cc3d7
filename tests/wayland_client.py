#!/usr/bin/python3
"""Drives the YOX window in a Wayland session under mutter: real keys and clicks through
mutter's remote-desktop interface (a virtual keyboard and pointer of the compositor's own), what
the window shows read through AT-SPI.

Usage: wayland_client.py APP-NAME   (the program already running, in the current directory, on a
private session bus that mutter and the AT-SPI bus share). Exits non-zero with the first
difference found.
"""
import re
import sys

import pyatspi
from atspi_support import check, find, finish, pump, wait_for
from gi.repository import Gio, GLib

APP = sys.argv[1]


def application():
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        app = desktop.getChildAtIndex(i)
        if app is not None and app.name == APP and app.childCount > 0:
            return app
    return None


class Input:
    """Keys and the pointer as the compositor's own input: a remote-desktop session's virtual
    keyboard and pointer."""

    def __init__(self):
        bus = Gio.bus_get_sync(Gio.BusType.SESSION)
        name = "org.gnome.Mutter.RemoteDesktop"
        desktop = Gio.DBusProxy.new_sync(bus, 0, None, name, "/org/gnome/Mutter/RemoteDesktop",
                                         name)
        path = desktop.call_sync("CreateSession", None, 0, -1, None).unpack()[0]
        self.session = Gio.DBusProxy.new_sync(bus, 0, None, name, path, name + ".Session")
        self.session.call_sync("Start", None, 0, -1, None)

    def key(self, keysym, pressed):
        self.session.call_sync("NotifyKeyboardKeysym", GLib.Variant("(ub)", (keysym, pressed)),
                               0, -1, None)

    def press(self, *keysyms):
        """Presses the keys in turn and lets them go in reverse: a chord such as Alt+S."""
        for k in keysyms:
            self.key(k, True)
        for k in reversed(keysyms):
            self.key(k, False)

    def move(self, dx, dy):
        self.session.call_sync("NotifyPointerMotionRelative", GLib.Variant("(dd)", (dx, dy)),
                               0, -1, None)

    def click(self, button):
        for pressed in (True, False):
            self.session.call_sync("NotifyPointerButton", GLib.Variant("(ib)", (button, pressed)),
                                   0, -1, None)

    def stop(self):
        self.session.call_sync("Stop", None, 0, -1, None)


TAB, RETURN, ALT, SUPER = 0xff09, 0xff0d, 0xffe9, 0xffeb
BUTTON_RIGHT = 0x111  # the kernel's code of the right mouse button
UP, DOWN = 0xff52, 0xff54

wait_for(lambda: application() is not None, 20)
app = application()
if app is None:
    sys.exit("no application named %s on the accessibility bus" % APP)
dialog = app.getChildAtIndex(0)
pane = next(c for c in dialog if c.getRoleName() == "label" and c.description == "Log view")
state_list = find(dialog, "State (Click to force)", "list")


def selected_state():
    rows = [item.name for item in state_list
            if item.getState().contains(pyatspi.STATE_SELECTED)]
    return rows[0] if len(rows) == 1 else rows


def size(node):
    extents = node.queryComponent().getExtents(pyatspi.WINDOW_COORDS)
    return extents.width, extents.height


def active():
    return dialog.getState().contains(pyatspi.STATE_ACTIVE)


keyboard = Input()
# The compositor gives the window the keyboard once its virtual keyboard exists.
check(wait_for(active), "the window is active")
normal = size(dialog)
check(normal == (815, 553), "the window's normal size is 815 x 553, not %r" % (normal,))

def focused():
    def walk(node):
        if node.getState().contains(pyatspi.STATE_FOCUSED):
            return node.name
        for child in node:
            hit = walk(child)
            if hit is not None:
                return hit
        return None
    return walk(dialog)


# Tab to Add DSA Local, Enter presses it; Alt+S shows the log, Alt+N its next record.
check(wait_for(lambda: focused() == "Exit"), "the focus starts on Exit, not %r" % (focused(),))
# The first keys of a new virtual keyboard may be lost while the compositor sets it up: Tab
# again while the focus has not moved.
for _ in range(3):
    keyboard.press(TAB)
    if wait_for(lambda: focused() != "Exit", 2):
        break
if focused() != "Add DSA Local":
    sys.exit("Tab moves to Add DSA Local, not %r" % (focused(),))
keyboard.press(RETURN)
check(wait_for(lambda: selected_state() == "Adding Local"),
      "Tab and Enter pressed Add DSA Local: %r" % (selected_state(),))
launch = "Former State: \nEvent: Simulation launched\nNew State: Null\n"
added = "Former State: Null\nEvent: Add DSA Local\nNew State: Adding Local\n"
keyboard.press(ALT, ord("s"))
check(wait_for(lambda: pane.queryText().getText(0, -1) == launch),
      "Alt+S shows the first record: %r" % (pane.queryText().getText(0, -1),))
keyboard.press(ALT, ord("n"))
check(wait_for(lambda: pane.queryText().getText(0, -1) == added),
      "Alt+N shows the next record: %r" % (pane.queryText().getText(0, -1),))
keyboard.press(ALT, ord("q"))
check(wait_for(lambda: pane.queryText().getText(0, -1) == ""), "Alt+Q ends the replay")

# Maximize and Restore from the compositor's own keys: larger, then the normal size again.
keyboard.press(SUPER, UP)
check(wait_for(lambda: size(dialog)[0] > normal[0] and size(dialog)[1] > normal[1]),
      "Super+Up maximized the window: %r" % (size(dialog),))
keyboard.press(SUPER, DOWN)
check(wait_for(lambda: size(dialog) == normal),
      "Super+Down restored the window to its normal size: %r" % (size(dialog),))

# The window menu, from a right click on the window's background (Alt+Space is the
# compositor's own key there), and its About box. A Wayland client is not told where its
# window is, so the toolkit's protocol log says it: where the pointer, moved to a known place,
# entered the window's surface, and the window's geometry, whose frame is drawn by the toolkit
# around the dialog's client area.
def protocol():
    with open("protocol.txt", encoding="utf-8", errors="replace") as f:
        return f.read()


keyboard.move(-10000, -10000)  # to the monitor's top left corner, where it stops
keyboard.move(640, 400)
entered = re.compile(r"wl_pointer@\d+\.(?:enter\(\d+, wl_surface@\d+,|motion\(\d+,) ([\d.]+), ([\d.]+)\)")


def pointer():
    """Where the pointer is in the window's surface, as the toolkit was last told."""
    places = entered.findall(protocol())
    return tuple(float(v) for v in places[-1]) if places else None


check(wait_for(lambda: pointer() is not None), "the pointer entered the window")
gw, gh = (int(v) for v in re.findall(r"set_window_geometry\(0, 0, (\d+), (\d+)\)", protocol())[-1])
border = (gw - normal[0]) // 2
title = gh - normal[1] - border
# The client area's point (5, 5), on the background. A busy compositor may still be delivering
# the moves above when the pointer's place is read, so the place is read again after each move
# until the pointer is where it should be.
target = (border + 5, title + 5)
for _ in range(5):
    here = pointer()
    if abs(here[0] - target[0]) < 1 and abs(here[1] - target[1]) < 1:
        break
    keyboard.move(target[0] - here[0], target[1] - here[1])
    wait_for(lambda: pointer() != here, 2.0)
check(wait_for(lambda: pointer() is not None and abs(pointer()[0] - target[0]) < 1
               and abs(pointer()[1] - target[1]) < 1, 2.0),
      "the pointer reached the window's background: %r, not %r" % (pointer(), target))
events = []


def on_showing(event):
    try:
        events.append((event.source.getRoleName(), event.detail1))
    except GLib.Error:  # gone by now
        pass


pyatspi.Registry.registerEventListener(on_showing, "object:state-changed:showing")
keyboard.click(BUTTON_RIGHT)


def menu_shown():
    return any(w.getRoleName() == "popup menu" and w.getState().contains(pyatspi.STATE_SHOWING)
               for w in app)


check(wait_for(lambda: ("popup menu", 1) in events or menu_shown()),
      "a right click on the background opens the window's menu")
pyatspi.Registry.deregisterEventListener(on_showing, "object:state-changed:showing")
keyboard.press(ord("a"))
about = None
if wait_for(lambda: any(w.name == "About YOX" for w in app)):
    about = next(w for w in app if w.name == "About YOX")
check(about is not None, "the window's menu opens the About box")
if about is not None:
    check(wait_for(lambda: about.getState().contains(pyatspi.STATE_ACTIVE)),
          "the About box is active")
    keyboard.press(RETURN)
    check(wait_for(lambda: not any(w.name == "About YOX" for w in app)),
          "Enter closes the About box")

keyboard.stop()
exit_button = find(dialog, "Exit", "push button").queryAction()
exit_button.doAction([exit_button.getName(i) for i in range(exit_button.nActions)].index("Press"))
pump(0.3)

with open("YOXLog.txt", "rb") as f:
    log = f.read()
expected = (launch + added + "\n").replace("\n", "\r\n").replace(
    "New State: Null\r\n", "New State: Null\r\n\r\n").encode()
check(log == expected, "the log holds the two records byte for byte: %r" % (log,))
finish("wayland session ok (keys and AT-SPI)")
