"""KWin's own means of driving a Wayland session: real keys and pointer through its fake-input
protocol, and what KWin makes of a window (and orders it to do) through its scripting interface
on the session bus.

The fake-input client speaks the Wayland wire format itself (Debian has no Python binding for
Wayland clients); the requests' numbers come from the protocol's definition that Debian ships.
KWin offers that protocol only to clients it trusts: the session starts KWin with its permission
checks off.
"""
import json
import os
import socket
import struct
import xml.etree.ElementTree as ET

from atspi_support import wait_for
from compositor_input import Chords
from gi.repository import Gio, GLib

FAKE_INPUT = "org_kde_kwin_fake_input"
FAKE_INPUT_XML = "/usr/share/plasma-wayland-protocols/fake-input.xml"

# The kernel's input codes, which the fake keyboard and pointer take.
KEYS = {"Tab": 15, "Return": 28, "Alt": 56, "a": 30, "n": 49, "q": 16, "s": 31, "Shift": 42,
        "F10": 68, "Escape": 1, "space": 57,
        "r": 19, "Up": 103, "Down": 108, "F4": 62,
        "Menu": 127}  # KEY_COMPOSE, the key XKB calls Menu
BUTTONS = {"left": 0x110, "right": 0x111}


def _requests(interface):
    for node in ET.parse(FAKE_INPUT_XML).getroot().iter("interface"):
        if node.get("name") == interface:
            return {r.get("name"): n for n, r in enumerate(node.findall("request"))}
    raise LookupError(interface)


def _string(text):
    data = text.encode() + b"\0"
    return struct.pack("<I", len(data)) + data + b"\0" * (-len(data) % 4)


class WaylandError(Exception):
    pass


class FakeInput:
    """A Wayland client of KWin's with nothing but the fake-input device."""

    DISPLAY, REGISTRY = 1, 2

    def __init__(self):
        self.requests = _requests(FAKE_INPUT)
        self.sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        self.sock.connect(os.path.join(os.environ["XDG_RUNTIME_DIR"],
                                       os.environ["WAYLAND_DISPLAY"]))
        self.buffer = b""
        self.next_id = 3
        self.globals = {}
        self._send(self.DISPLAY, 1, struct.pack("<I", self.REGISTRY))  # get_registry
        self.roundtrip()
        if FAKE_INPUT not in self.globals:
            raise WaylandError("KWin does not offer %s to this client" % FAKE_INPUT)
        name, version = self.globals[FAKE_INPUT]
        self.device = self._new_id()
        self._send(self.REGISTRY, 0, struct.pack("<I", name) + _string(FAKE_INPUT)
                   + struct.pack("<II", min(version, 4), self.device))  # bind
        # KWin ignores the device's events until it has been told who wants it and why.
        self._request("authenticate", _string("YOX session test"), _string("keys and clicks"))
        self.roundtrip()

    def _new_id(self):
        self.next_id += 1
        return self.next_id - 1

    def _send(self, target, opcode, payload=b""):
        self.sock.sendall(struct.pack("<II", target, (8 + len(payload)) << 16 | opcode) + payload)

    def _request(self, name, *args):
        self._send(self.device, self.requests[name], b"".join(args))

    def _events(self):
        while True:
            while len(self.buffer) >= 8:
                target, word = struct.unpack("<II", self.buffer[:8])
                size = word >> 16
                if len(self.buffer) < size:
                    break
                body, self.buffer = self.buffer[8:size], self.buffer[size:]
                yield target, word & 0xffff, body
            data = self.sock.recv(65536)
            if not data:
                raise WaylandError("KWin closed the connection")
            self.buffer += data

    def roundtrip(self):
        """Waits until KWin has handled every request sent so far."""
        callback = self._new_id()
        self._send(self.DISPLAY, 0, struct.pack("<I", callback))  # sync
        for target, opcode, body in self._events():
            if target == callback:
                return
            if target == self.DISPLAY and opcode == 0:  # error
                size, = struct.unpack("<I", body[8:12])
                raise WaylandError(body[12:12 + size - 1].decode())
            if target == self.REGISTRY and opcode == 0:  # global
                name, size = struct.unpack("<II", body[:8])
                interface = body[8:8 + size - 1].decode()
                version, = struct.unpack("<I", body[8 + size + (-size % 4):][:4])
                self.globals[interface] = (name, version)

    def key(self, key, pressed):
        self._request("keyboard_key", struct.pack("<II", KEYS[key], int(pressed)))
        self.roundtrip()

    def place(self, x, y):
        """Moves the pointer straight to a place on the output."""
        self._request("pointer_motion_absolute",
                      struct.pack("<ii", round(x * 256), round(y * 256)))
        self.roundtrip()

    def click(self, button):
        for pressed in (1, 0):
            self._request("button", struct.pack("<II", BUTTONS[button], pressed))
            self.roundtrip()

    def close(self):
        self.sock.close()


class Scripting:
    """Runs a script inside KWin and hands back the value it returns, through a method of this
    client's own on the session bus that the script calls."""

    NODE = Gio.DBusNodeInfo.new_for_xml(
        "<node><interface name='org.yoxsim.SessionTest'><method name='Report'>"
        "<arg type='s' direction='in'/></method></interface></node>")
    # The window whose caption is given, from KWin's list, or null.
    PRELUDE = """
function windowNamed(caption) {
    var all = workspace.clientList();
    for (var i = 0; i < all.length; i++)
        if (all[i].caption == caption)
            return all[i];
    return null;
}
"""

    def __init__(self):
        self.bus = Gio.bus_get_sync(Gio.BusType.SESSION)
        self.reports = []
        self.bus.register_object("/", self.NODE.interfaces[0], self._called, None, None)
        self.kwin = Gio.DBusProxy.new_sync(self.bus, 0, None, "org.kde.KWin", "/Scripting",
                                           "org.kde.kwin.Scripting")
        self.count = 0

    def _called(self, connection, sender, path, interface, method, parameters, invocation):
        self.reports.append(parameters.unpack()[0])
        invocation.return_value(None)

    def run(self, body):
        """Runs BODY, statements that end with `return VALUE;`, and gives back VALUE."""
        self.count += 1
        name = "yox-session-%d" % self.count
        path = os.path.abspath(name + ".js")
        with open(path, "w", encoding="utf-8") as f:
            f.write(self.PRELUDE + "function main() {\n" + body + "\n}\n"
                    "callDBus(%s, '/', 'org.yoxsim.SessionTest', 'Report', JSON.stringify(main()));\n"
                    % json.dumps(self.bus.get_unique_name()))
        script = self.kwin.call_sync("loadScript", GLib.Variant("(ss)", (path, name)), 0, -1,
                                     None).unpack()[0]
        self.reports.clear()
        self.bus.call_sync("org.kde.KWin", "/%d" % script, "org.kde.kwin.Script", "run", None,
                           None, 0, -1, None)
        try:
            if not wait_for(lambda: self.reports):
                raise TimeoutError("the script %s reported nothing" % name)
            return json.loads(self.reports[0]) if self.reports[0] != "undefined" else None
        finally:
            self.kwin.call_sync("unloadScript", GLib.Variant("(s)", (name,)), 0, -1, None)


class KWin(Chords):
    """Keys, the pointer and the window manager's own orders, all from KWin."""

    MAXIMIZE, RESTORE = "KWin's setMaximize(true, true)", "KWin's setMaximize(false, false)"

    def __init__(self):
        self.input = FakeInput()
        self.scripting = Scripting()
        self.key, self.click = self.input.key, self.input.click

    def window(self, caption):
        """What KWin knows of the window with that caption, or None."""
        return self.scripting.run("""
var w = windowNamed(%s);
if (!w) return null;
var g = w.frameGeometry;
return {desktopFileName: w.desktopFileName, resourceClass: w.resourceClass,
        minimizable: w.minimizable, maximizable: w.maximizable, minimized: w.minimized,
        transient: w.transient, transientFor: w.transientFor ? w.transientFor.caption : null,
        active: workspace.activeClient == w, frame: [g.x, g.y, g.width, g.height]};
""" % json.dumps(caption))

    def order(self, caption, statements):
        """Runs statements on the window `w` with that caption; false when there is none."""
        return self.scripting.run("var w = windowNamed(%s); if (!w) return false; %s return true;"
                                  % (json.dumps(caption), statements))

    def place_on(self, caption, x, y):
        """Puts the pointer on the point (X, Y) of the window's surface."""
        surface = self.scripting.run("var w = windowNamed(%s); var g = w.bufferGeometry; "
                                     "return [g.x, g.y];" % json.dumps(caption))
        self.input.place(surface[0] + x, surface[1] + y)

    def maximize(self, caption):
        return self.order(caption, "w.setMaximize(true, true);")

    def restore(self, caption):
        return self.order(caption, "w.setMaximize(false, false);")

    # Quick tiling to the left half, and the same again to leave it.
    TILE = UNTILE = "KWin's slotWindowQuickTileLeft()"

    def tile(self, caption):
        self.order(caption, "workspace.activeClient = w; workspace.slotWindowQuickTileLeft();")

    untile = tile

    def stop(self):
        self.input.close()
