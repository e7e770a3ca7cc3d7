"""Real keys and clicks in a Wayland session, through the headless compositor's own input:
mutter's remote-desktop interface, or KWin's fake-input protocol (kwin_support)."""
import re

from atspi_support import wait_for
from gi.repository import Gio, GLib

KEYBOARD_ENTERED = re.compile(r"wl_keyboard@\d+\.enter\(")


class Chords:
    def press(self, *keys):
        """Presses the keys in turn and lets them go in reverse: a chord such as Alt+S."""
        for k in keys:
            self.key(k, True)
        for k in reversed(keys):
            self.key(k, False)


class Mutter(Chords):
    """Keys and the pointer as the compositor's own input: a remote-desktop session's virtual
    keyboard and pointer. Maximize and restore are the compositor's own keys."""

    KEYSYMS = {"Tab": 0xff09, "Return": 0xff0d, "Alt": 0xffe9, "Super": 0xffeb, "Up": 0xff52, "Left": 0xff51,
               "Down": 0xff54, "Shift": 0xffe1, "F10": 0xffc7, "Escape": 0xff1b,
               "Menu": 0xff67, "F4": 0xffc1, "space": 0x20}
    BUTTONS = {"left": 0x110, "right": 0x111}  # the kernel's codes of the mouse buttons
    MAXIMIZE, RESTORE = "Super+Up", "Super+Down"

    def __init__(self):
        bus = Gio.bus_get_sync(Gio.BusType.SESSION)
        name = "org.gnome.Mutter.RemoteDesktop"
        desktop = Gio.DBusProxy.new_sync(bus, 0, None, name, "/org/gnome/Mutter/RemoteDesktop",
                                         name)
        path = desktop.call_sync("CreateSession", None, 0, -1, None).unpack()[0]
        self.session = Gio.DBusProxy.new_sync(bus, 0, None, name, path, name + ".Session")
        self.session.call_sync("Start", None, 0, -1, None)
        self.where = (0, 0)  # where the pointer was sent on the monitor

    def key(self, key, pressed):
        keysym = self.KEYSYMS.get(key) or ord(key)
        self.session.call_sync("NotifyKeyboardKeysym", GLib.Variant("(ub)", (keysym, pressed)),
                               0, -1, None)

    def move(self, dx, dy):
        self.session.call_sync("NotifyPointerMotionRelative", GLib.Variant("(dd)", (dx, dy)),
                               0, -1, None)
        self.where = (self.where[0] + dx, self.where[1] + dy)

    def place(self, x, y):
        """Moves the pointer to a place on the monitor: from its top left corner, where a move
        away stops."""
        self.move(-10000, -10000)
        self.where = (0, 0)
        self.move(x, y)

    def click(self, button):
        for pressed in (True, False):
            self.session.call_sync("NotifyPointerButton",
                                   GLib.Variant("(ib)", (self.BUTTONS[button], pressed)),
                                   0, -1, None)

    def maximize(self, caption):
        self.press("Super", "Up")
        return True

    def restore(self, caption):
        self.press("Super", "Down")
        return True

    # Tiling to the left half, and the same again to leave it for where the window was.
    TILE = UNTILE = "Super+Left"

    def tile(self, caption):
        self.press("Super", "Left")

    untile = tile

    def stop(self):
        self.session.call_sync("Stop", None, 0, -1, None)


def give_keyboard(compositor, protocol_log):
    """Whether the window has a keyboard, as its protocol log (WAYLAND_DEBUG=client) says.
    Mutter's seat has none until its virtual keyboard sends the first key, which the window then
    never gets: a Shift, which nothing acts on, goes first."""
    def entered():
        with open(protocol_log, encoding="utf-8", errors="replace") as f:
            return KEYBOARD_ENTERED.search(f.read()) is not None
    if not entered():
        compositor.press("Shift")
    return wait_for(entered)


def compositor_input(compositor):
    """The input of the compositor named mutter or kwin, on the session bus it shares."""
    if compositor == "kwin":
        from kwin_support import KWin
        return KWin()
    return Mutter()
