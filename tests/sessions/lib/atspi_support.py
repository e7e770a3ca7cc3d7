"""What the AT-SPI clients of the sessions share: checks that collect their failures, waits for
a condition while the bus's events are handled, the application by its name, and a search of
the tree."""
import sys
import time

import pyatspi
from gi.repository import GLib

failures = []


def check(condition, what):
    if not condition:
        failures.append(what)
        print("FAIL:", what)


def finish(ok):
    """Ends the client: with the count of differences when there are any, else with `ok`."""
    if failures:
        sys.exit("%d difference(s)" % len(failures))
    print(ok)


def pump(seconds):
    context = GLib.MainContext.default()
    end = time.time() + seconds
    while time.time() < end:
        while context.iteration(False):
            pass
        time.sleep(0.01)


def caught_up(node):
    """Returns once every event that the application of NODE sent before it answers a question
    now has been handled here: it sends its events and its answers in order on the bus."""
    node.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    context = GLib.MainContext.default()
    while context.iteration(False):
        pass


def wait_for(predicate, seconds=10.0):
    end = time.time() + seconds
    while time.time() < end:
        if predicate():
            return True
        pump(0.02)
    return predicate()


def application(name):
    """The application of that name on the bus once it shows a window, else None. One that
    leaves while it is asked about is gone, not an error."""
    desktop = pyatspi.Registry.getDesktop(0)
    for i in range(desktop.childCount):
        try:
            app = desktop.getChildAtIndex(i)
            if app is not None and app.name == name and app.childCount > 0:
                return app
        except GLib.GError:
            continue
    return None


def find(node, name, role):
    if node.name == name and node.getRoleName() == role:
        return node
    for child in node:
        hit = find(child, name, role)
        if hit is not None:
            return hit
    return None
