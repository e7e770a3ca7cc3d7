#!/usr/bin/python3
"""Drives the YOX window in a Wayland session under a headless compositor, with real keys and
clicks through the compositor's own input (mutter's remote-desktop interface, KWin's fake-input
protocol), what the window shows read through AT-SPI. Under KWin, what the window manager makes
of the window (its desktop entry, the actions it offers, minimized or not) is read, and its
maximize, restore and minimize ordered, through KWin's scripting.

On an output smaller than the window's normal size, the window, frame included, lies inside the
output, with every control inside the window and every row of the list shown.

Usage: wayland_client.py APP-NAME COMPOSITOR DESKTOP-ENTRY WIDTHxHEIGHT NORMAL-SIZE   (the program already
running, in the current directory, on a private session bus that the compositor and the AT-SPI
bus share; the compositor mutter or kwin, its output that size). Exits non-zero with the first
difference found.
"""
import re
import sys
import os

# The harness the clients share (lib/), wherever the client is started from.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "lib"))

import pyatspi
import atspi_support
from atspi_support import check, find, finish, pump, wait_for
from compositor_input import compositor_input, give_keyboard
from gi.repository import GLib

APP, COMPOSITOR, ENTRY = sys.argv[1:4]
OUTPUT, NORMAL = (tuple(int(v) for v in size.split("x")) for size in sys.argv[4:6])


def application():
    return atspi_support.application(APP)


def press(*keys):
    compositor.press(*keys)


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


def protocol():
    with open("protocol.txt", encoding="utf-8", errors="replace") as f:
        return f.read()


def keyboard_entered_since(mark):
    """Whether a menu that has just shown has the keys, which mutter gives its surface after
    protocol()[:mark] (KWin sends them on to the window, which hands them to its menu)."""
    return COMPOSITOR == "kwin" or re.search(r"wl_keyboard@\d+\.enter\(",
                                             protocol()[mark:]) is not None


def surface_of(title):
    """The Wayland surface of the window last given that title."""
    text = protocol()
    made = re.findall(r"get_xdg_surface\(new id xdg_surface@\d+, (wl_surface@\d+)\)",
                      text[:text.rfind('set_title("%s")' % title)])
    return made[-1] if made else None


KEYBOARD_ENTER = re.compile(r"wl_keyboard@\d+\.enter\(\d+, (wl_surface@\d+|nil),")


def keyboard_entered_in(mark, *surfaces):
    """Whether, since protocol()[:mark], the keyboard entered those surfaces in that order."""
    entered = iter(KEYBOARD_ENTER.findall(protocol()[mark:]))
    return all(surface in entered for surface in surfaces)


def window_geometry():
    """The window's size, frame included where the toolkit draws it, as last told the compositor."""
    sizes = re.findall(r"set_window_geometry\(0, 0, (\d+), (\d+)\)", protocol())
    return tuple(int(v) for v in sizes[-1]) if sizes else None


def size(node):
    extents = node.queryComponent().getExtents(pyatspi.WINDOW_COORDS)
    return extents.width, extents.height


def active():
    return dialog.getState().contains(pyatspi.STATE_ACTIVE)


# The window menu is not in the tree a client can walk: it is seen by the events of its showing
# and of its item that becomes the current one. The toolkit sends only the events that it has
# learnt someone listens to, so the listener is registered long before the menu opens.
events = []
MENU_EVENTS = ("object:state-changed:showing", "object:state-changed:focused")


def on_menu_event(event):
    try:
        events.append((event.type, event.source.getRoleName(), event.source.name, event.detail1))
    except GLib.Error:  # gone by now
        pass


pyatspi.Registry.registerEventListener(on_menu_event, *MENU_EVENTS)

compositor = compositor_input(COMPOSITOR)
# The compositor gives the window the keyboard once its virtual keyboard exists.
check(wait_for(active), "the window is active")
# On an output smaller than the window, the window is fitted again once its frame is known.
check(wait_for(lambda: window_geometry() is not None and window_geometry() <= OUTPUT
               and window_geometry()[1] <= OUTPUT[1]),
      "the window, frame included, fits the output: %r" % (window_geometry(),))
normal = size(dialog)
if OUTPUT >= NORMAL:
    check(normal == NORMAL, "the window's normal size is %r, not %r" % (NORMAL, normal))
else:
    check(normal[0] < NORMAL[0] and normal[1] < NORMAL[1], "the window is shrunk: %r" % (normal,))


def extents(node):
    e = node.queryComponent().getExtents(pyatspi.WINDOW_COORDS)
    return e.x, e.y, e.width, e.height


def inside(box, area):
    return (area[0] <= box[0] and area[1] <= box[1] and box[0] + box[2] <= area[0] + area[2]
            and box[1] + box[3] <= area[1] + area[3])


def controls(node):
    for child in node:
        if child.getRoleName() in ("push button", "list"):
            yield child
        yield from controls(child)


outside = [(c.name, extents(c)) for c in controls(dialog) if not inside(extents(c), (0, 0) + normal)]
check(not outside, "every control lies inside the %r window: %r" % (normal, outside))
cut = [(row.name, extents(row)) for row in state_list
       if not inside(extents(row), extents(state_list))]
check(not cut, "the list %r shows every row: %r" % (extents(state_list), cut))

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
check(give_keyboard(compositor, "protocol.txt"), "the window has the keyboard")
press("Tab")
if not wait_for(lambda: focused() == "Add DSA Local"):
    sys.exit("Tab moves to Add DSA Local, not %r" % (focused(),))
press("Return")
check(wait_for(lambda: selected_state() == "Adding Local"),
      "Tab and Enter pressed Add DSA Local: %r" % (selected_state(),))
launch = "Former State: \nEvent: Simulation launched\nNew State: Null\n"
added = "Former State: Null\nEvent: Add DSA Local\nNew State: Adding Local\n"

press("Alt", "s")
check(wait_for(lambda: pane.queryText().getText(0, -1) == launch),
      "Alt+S shows the first record: %r" % (pane.queryText().getText(0, -1),))
press("Alt", "n")
check(wait_for(lambda: pane.queryText().getText(0, -1) == added),
      "Alt+N shows the next record: %r" % (pane.queryText().getText(0, -1),))
press("Alt", "q")
check(wait_for(lambda: pane.queryText().getText(0, -1) == ""), "Alt+Q ends the replay")


# Maximize and Restore by the compositor's own means: larger (on a small output, the window
# already fills it one way), then the normal size again.
def larger():
    now = size(dialog)
    return now != normal and now[0] >= normal[0] and now[1] >= normal[1]


check(compositor.maximize("YOX") and wait_for(larger),
      "%s maximized the window: %r" % (compositor.MAXIMIZE, size(dialog)))
check(compositor.restore("YOX") and wait_for(lambda: size(dialog) == normal),
      "%s restored the window to its normal size: %r" % (compositor.RESTORE, size(dialog)))

if COMPOSITOR == "kwin":
    # What the window manager makes of the window: the desktop entry that a task manager
    # matches it with, and the actions its title bar offers.
    seen = compositor.window("YOX")
    check(seen["desktopFileName"] == ENTRY,
          "KWin matches the window with the desktop entry %s, not %r (resource class %r)"
          % (ENTRY, seen["desktopFileName"], seen["resourceClass"]))
    check(seen["minimizable"] and seen["maximizable"],
          "KWin offers Minimize and Maximize: %r" % (seen,))
    # Minimized, the window gives up the keyboard; shown again, it has its normal size and
    # takes the keys again (the window menu below needs them).
    compositor.order("YOX", "w.minimized = true;")
    check(wait_for(lambda: compositor.window("YOX")["minimized"] and not active()),
          "KWin minimized the window: %r, active %r" % (compositor.window("YOX"), active()))
    compositor.order("YOX", "w.minimized = false; workspace.activeClient = w;")
    check(wait_for(lambda: not compositor.window("YOX")["minimized"] and active()),
          "KWin showed the window again: %r, active %r" % (compositor.window("YOX"), active()))
    check(size(dialog) == normal, "shown again at its normal size: %r" % (size(dialog),))

# Shift+F10 and the Menu key open the window's menu on its first item, greyed or not; Escape
# closes it and the focus is where it was. Escape leaves the window in menu mode, which takes
# every key: Alt leaves it before the next key, and on the outputs that go on with the pointer
# the right click below ends it. (With an AT-SPI client listening, the toolkit passes each key
# through the accessibility registry and takes it when the answer comes, so a key sent before
# a click can land after it, in the menu the click opened.) It comes after KWin's minimize: once
# a menu had been opened and closed by keys, the window went on saying it was active when KWin
# minimized it.
TILED = OUTPUT[0] // 2 >= NORMAL[0] + 100
for keys in (("Shift", "F10"), ("Menu",)):
    was = focused()
    events.clear()
    mark = len(protocol())
    press(*keys)
    name = "+".join(keys)
    opened = wait_for(lambda: ("object:state-changed:showing", "popup menu", "System", 1) in events)
    check(opened, "%s opens the window's menu, named System: %r" % (name, events))
    if not opened:  # Escape without the menu would end the program
        continue
    check(wait_for(lambda: ("object:state-changed:focused", "menu item", "Restore", 1) in events),
          "after %s the menu starts on Restore: %r" % (name, events))
    check(wait_for(lambda: keyboard_entered_since(mark)), "the menu has the keyboard")
    press("Escape")
    check(wait_for(lambda: ("object:state-changed:showing", "popup menu", "System", 0) in events),
          "Escape closes the window's menu opened by %s: %r" % (name, events))
    check(wait_for(lambda: focused() == was),
          "after %s and Escape the focus is back on %r, not %r" % (name, was, focused()))
    if keys == ("Shift", "F10") or TILED:
        press("Alt")

# Tiled to the left half of an output that holds the window twice side by side, the window is
# the compositor's, as a maximized one is (the toolkit reports no tiled state): it keeps the
# tile's size while the About box comes and goes by keys, and has its normal size again once
# untiled. The rest, the pointer's part, is the other outputs'.
GEOMETRY = re.compile(r"set_window_geometry\(0, 0, (\d+), (\d+)\)")
if TILED:
    untiled = window_geometry()
    compositor.tile("YOX")
    check(wait_for(lambda: window_geometry()[1] > untiled[1]),
          "%s tiled the window: %r" % (compositor.TILE, window_geometry()))
    tiled_from = len(protocol())
    events.clear()
    mark = len(protocol())
    press("Shift", "F10")
    check(wait_for(lambda: ("object:state-changed:showing", "popup menu", "System", 1) in events
                   and keyboard_entered_since(mark)),
          "Shift+F10 opens the tiled window's menu, with the keyboard: %r" % (events,))
    press("a")
    about = lambda: next((w for w in app if w is not None and w.name == "About YOX"), None)
    check(wait_for(lambda: about() is not None and about().getState().contains(
        pyatspi.STATE_ACTIVE)), "the menu's A opens the About box, active")
    press("Return")
    check(wait_for(lambda: about() is None), "Enter closes the About box")
    # Nothing says when the window has settled: it must within a second, and is watched as long.
    back = lambda: [g for g in GEOMETRY.findall(protocol()[tiled_from:])
                    if tuple(map(int, g)) == untiled]
    check(not wait_for(back, 1.0), "the tiled window kept the tile's size, not its normal one "
          "%d time(s)" % len(back()))
    compositor.untile("YOX")
    check(wait_for(lambda: size(dialog) == normal),
          "%s untiled the window to its normal size: %r" % (compositor.UNTILE, size(dialog)))
    try:
        find(dialog, "Exit", "push button").queryAction().doAction(0)
    except GLib.Error:  # a program that has ended gives no answer
        pass
    check(wait_for(lambda: application() is None), "Exit ends the program")
    compositor.stop()
    finish("wayland session ok (tiled)")
    sys.exit(0)


# The window menu, from a right click on the window's background (Alt+Space is the compositor's
# own key there), which also ends the menu mode left above, and its About box. The pointer goes to
# the client area's point (5, 5), on the background: KWin says where the window's surface is, and
# is told where to put the pointer; mutter's pointer only moves by steps, and a Wayland client is
# not told where its window is, so the toolkit's protocol log says it: where the pointer entered
# the window's surface, and the window's geometry, which holds the frame around the dialog's
# client area where the toolkit draws it (KWin draws its own).
entered = re.compile(r"wl_pointer@\d+\.(?:enter\(\d+, wl_surface@\d+,|motion\(\d+,) ([\d.]+), ([\d.]+)\)")


def pointer():
    """Where the pointer is in the window's surface, as the toolkit was last told."""
    places = entered.findall(protocol())
    return tuple(float(v) for v in places[-1]) if places else None


def at(place):
    here = pointer()
    return here is not None and abs(here[0] - place[0]) < 1 and abs(here[1] - place[1]) < 1


gw, gh = window_geometry()
border = (gw - normal[0]) // 2
title = gh - normal[1] - border


def point_at(target, what):
    """Puts the pointer on the point TARGET of the window's surface."""
    global surface_at
    if COMPOSITOR == "kwin":
        compositor.place_on("YOX", *target)
    else:
        if surface_at is None:
            # Sent to the monitor's middle, on the window, from the top left corner, which the
            # window may cover too (it then lies at the corner, which is its own point (0, 0)):
            # where the pointer is in the window once it is not there tells where the window is.
            compositor.place(OUTPUT[0] // 2, OUTPUT[1] // 2)
            check(wait_for(lambda: pointer() not in (None, (0.0, 0.0))),
                  "the pointer entered the window: %r, sent to %r" % (pointer(), compositor.where))
            here = pointer()
            surface_at = (compositor.where[0] - here[0], compositor.where[1] - here[1])
        compositor.move(surface_at[0] + target[0] - compositor.where[0],
                        surface_at[1] + target[1] - compositor.where[1])
    check(wait_for(lambda: at(target)),
          "the pointer reached %s: %r, not %r" % (what, pointer(), target))


surface_at = None  # under mutter, where the window's surface lies on the monitor
point_at((border + 5, title + 5), "the window's background")
# The whole window, frame included, on the output: KWin says where its frame is; under mutter
# the window's geometry is where the pointer was sent less where it is in the window.
if COMPOSITOR == "kwin":
    frame = compositor.window("YOX")["frame"]
else:
    frame = [round(compositor.where[0] - border - 5), round(compositor.where[1] - title - 5), gw, gh]
check(inside(frame, (0, 0) + OUTPUT), "the window's frame %r lies inside the output %r"
      % (frame, OUTPUT))
events.clear()
mark = len(protocol())
compositor.click("right")
check(wait_for(lambda: ("object:state-changed:showing", "popup menu", "System", 1) in events
               and keyboard_entered_since(mark)),
      "a right click on the background opens the window's menu, with the keyboard: %r" % (events,))
pyatspi.Registry.deregisterEventListener(on_menu_event, *MENU_EVENTS)
press("a")


def about_box():
    """The About box among the application's windows, or None. A window that is going may be
    counted still and be gone by the time it is read."""
    try:
        return next((w for w in app if w is not None and w.name == "About YOX"), None)
    except GLib.Error:
        return None


about = about_box() if wait_for(lambda: about_box() is not None) else None
check(about is not None, "the window's menu opens the About box")
if about is not None:
    check(wait_for(lambda: about.getState().contains(pyatspi.STATE_ACTIVE)),
          "the About box is active")
    if COMPOSITOR == "kwin":
        seen = compositor.window("About YOX")
        check(seen is not None and seen["transient"] and seen["transientFor"] == "YOX",
              "KWin holds the About box for a dialog of the main window: %r" % (seen,))
        # The owner activated while its box is open hands the activation on to the box: the
        # keyboard goes to the main window, then back to the box.
        main_surface, box_surface = surface_of("YOX"), surface_of("About YOX")
        mark = len(protocol())
        compositor.order("YOX", "workspace.activeClient = w;")
        check(wait_for(lambda: keyboard_entered_in(mark, main_surface, box_surface)),
              "the main window activated hands the keyboard to its box: %r" % (
                  KEYBOARD_ENTER.findall(protocol()[mark:]),))
    press("Return")
    check(wait_for(lambda: about_box() is None),
          "Enter closes the About box")

# A click on Exit, where the window shows it, ends the program.
x, y, w, h = extents(find(dialog, "Exit", "push button"))
point_at((border + x + w // 2, title + y + h // 2), "Exit")
compositor.click("left")
check(wait_for(lambda: application() is None), "a click on Exit ends the program")
compositor.stop()

with open("YOXLog.txt", "rb") as f:
    log = f.read()
expected = (launch + added + "\n").replace("\n", "\r\n").replace(
    "New State: Null\r\n", "New State: Null\r\n\r\n").encode()
check(log == expected, "the log holds the two records byte for byte: %r" % (log,))
finish("wayland session ok (keys and AT-SPI)")
