"""The web build's harness: the site served from loopback by a server of its own, chromium
headless in a profile of its own, driven through the DevTools protocol with trusted input, and
what the user sees read off the page's DOM and accessibility tree.

Each Session owns its temporary directory (the profile, the downloads) and every process it
starts, and ends them itself; nothing waits a fixed time: each wait is for a condition."""
import contextlib
import functools
import http.server
import json
import os
import shutil
import signal
import subprocess
import tempfile
import threading
import time
import unittest
import urllib.request

import websocket

SITE = os.environ.get("YOX_WEB_SITE", "")
CHROMIUM = os.environ.get("YOX_CHROMIUM", "chromium")
TIMEOUT = 30.0


class Server:
    """The site on 127.0.0.1 at a port of its own; stop() makes it unreachable."""

    def __init__(self, site=SITE):
        handler = functools.partial(_QuietHandler, directory=site)
        self.httpd = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
        self.port = self.httpd.server_address[1]
        self.url = f"http://127.0.0.1:{self.port}/"
        self.thread = threading.Thread(target=self.httpd.serve_forever, daemon=True)
        self.thread.start()

    def stop(self):
        if self.httpd:
            self.httpd.shutdown()
            self.httpd.server_close()
            self.httpd = None


class _QuietHandler(http.server.SimpleHTTPRequestHandler):
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".js": "text/javascript",
                      ".webmanifest": "application/manifest+json"}

    def log_message(self, *args):
        pass


def chromium_command(profile, headful=False, app=None):
    """chromium on `profile` with its protocol on a port of its own: headless, or headful (for
    a screen reader on the display: the page's tree on the accessibility bus, no infobar in
    the Tab order), and then an app window on `app` where one is named."""
    shown = ["--force-renderer-accessibility", "--test-type"] if headful else ["--headless=new"]
    command = [CHROMIUM, *shown, "--remote-debugging-port=0", f"--user-data-dir={profile}",
               "--no-first-run", "--no-default-browser-check", "--disable-background-networking",
               "--disable-component-update", "--window-size=1280,900",
               f"--app={app}" if app else "about:blank"]
    if os.geteuid() == 0:
        command.insert(1, "--no-sandbox")
    return command


class Browser:
    """chromium headless on a profile directory; the profile outlives it, so a browser started
    again on it finds the origin's storage and service worker as a user's would."""

    def __init__(self, profile, downloads=None, headful=False):
        self.profile = profile
        port_file = os.path.join(profile, "DevToolsActivePort")
        with contextlib.suppress(FileNotFoundError):
            os.remove(port_file)
        self.process = subprocess.Popen(chromium_command(profile, headful),
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                        start_new_session=True)
        self._connect(downloads)

    @classmethod
    def attach(cls, profile):
        """The browser someone else started on `profile`, once its protocol is up."""
        browser = cls.__new__(cls)
        browser.profile = profile
        browser.process = None
        browser._connect(None)
        return browser

    def _connect(self, downloads):
        port_file = os.path.join(self.profile, "DevToolsActivePort")
        deadline = time.monotonic() + TIMEOUT
        while True:
            with contextlib.suppress(FileNotFoundError, ValueError, IndexError):
                with open(port_file) as f:
                    self.port = int(f.read().split()[0])
                break
            if (self.process and self.process.poll() is not None) or time.monotonic() > deadline:
                raise RuntimeError("chromium did not start")
            time.sleep(0.02)
        self.browser = Connection(self._json("version")["webSocketDebuggerUrl"])
        self.downloads = downloads
        if downloads:
            self.browser.call("Browser.setDownloadBehavior", behavior="allow",
                              downloadPath=downloads, eventsEnabled=True)

    def tab(self):
        """The tab it shows now."""
        for t in self._json("list"):
            if t["type"] == "page":
                return Tab(Connection(t["webSocketDebuggerUrl"]))
        raise RuntimeError("no tab is open")

    def _json(self, what):
        with urllib.request.urlopen(f"http://127.0.0.1:{self.port}/json/{what}") as r:
            return json.load(r)

    def open(self, url):
        """A new tab on `url`, as a Tab."""
        target = self.browser.call("Target.createTarget", url="about:blank")["targetId"]
        for t in self._json("list"):
            if t["id"] == target:
                tab = Tab(Connection(t["webSocketDebuggerUrl"]))
                tab.go(url)
                return tab
        raise RuntimeError("the new tab is not listed")

    def close(self):
        """Ends the browser as a user closes it."""
        with contextlib.suppress(Exception):
            self.browser.call("Browser.close")
        try:
            self.process.wait(timeout=TIMEOUT)
        except subprocess.TimeoutExpired:
            self.kill()

    def kill(self):
        """Ends the whole browser at once, every process of it, as a crash would."""
        if self.process and self.process.poll() is None:
            with contextlib.suppress(ProcessLookupError):
                os.killpg(self.process.pid, signal.SIGKILL)
            self.process.wait()


_connections = []


class Connection:
    def __init__(self, url):
        self.ws = websocket.create_connection(url, timeout=TIMEOUT, suppress_origin=True)
        self.next_id = 1
        self.events = []
        # A dialog of the page's (confirm()) stops it until answered, the call that opened it
        # included: it is answered as it opens, and its message kept.
        self.dialog_answer = None
        self.dialogs = []
        _connections.append(self)

    def close(self):
        with contextlib.suppress(Exception):
            self.ws.close()

    def call(self, method, **params):
        i = self.next_id
        self.next_id += 1
        self.ws.send(json.dumps({"id": i, "method": method, "params": params}))
        while True:
            message = json.loads(self.ws.recv())
            if message.get("id") == i:
                if "error" in message:
                    raise RuntimeError(f"{method}: {message['error']}")
                return message.get("result", {})
            self._event(message)

    def _event(self, message):
        if message.get("method") == "Page.javascriptDialogOpening" and \
                self.dialog_answer is not None:
            self.dialogs.append(message["params"]["message"])
            self.ws.send(json.dumps({"id": 0, "method": "Page.handleJavaScriptDialog",
                                     "params": {"accept": self.dialog_answer}}))
        elif "method" in message:
            self.events.append(message)

    def wait_event(self, method, timeout=TIMEOUT):
        deadline = time.monotonic() + timeout
        while True:
            for k, e in enumerate(self.events):
                if e["method"] == method:
                    return self.events.pop(k)
            self.ws.settimeout(max(0.01, deadline - time.monotonic()))
            try:
                message = json.loads(self.ws.recv())
            except websocket.WebSocketTimeoutException:
                raise TimeoutError(f"no {method}") from None
            finally:
                self.ws.settimeout(TIMEOUT)
            self._event(message)


# Read off the page: a control by the template identifier it is marked with, in the window on
# top (the last one shown), and the focused control's identifier.
_TEST_JS = """window.yoxTest = {
  top() {
    const shown = [...document.querySelectorAll('.yox-window:not([hidden])')];
    return shown.filter(w => !w.inert).pop() || shown.pop();
  },
  control(id) { return this.top().querySelector(`[data-yox-id="${id}"]`); },
  focusedId() {
    const f = document.activeElement;
    return f && f.dataset && f.dataset.yoxId !== undefined ? Number(f.dataset.yoxId) : null;
  },
  idle() { return typeof yoxPage !== 'undefined' && yoxPage.idle(); },
};"""

KEY_CODES = {"Tab": 9, "Enter": 13, "Escape": 27, " ": 32, "ArrowLeft": 37, "ArrowUp": 38,
             "ArrowRight": 39, "ArrowDown": 40, "F1": 112, "F4": 115, "F10": 121,
             "Home": 36, "End": 35, "PageUp": 33, "PageDown": 34, "ContextMenu": 93}
MODIFIERS = {"Alt": 1, "Control": 2, "Meta": 4, "Shift": 8}


class Tab:
    def __init__(self, connection):
        self.c = connection
        self.c.call("Page.enable")
        self.c.call("Runtime.enable")
        self.c.call("Page.addScriptToEvaluateOnNewDocument", source=_TEST_JS)
        self.c.call("Runtime.evaluate", expression=_TEST_JS)  # a page already there
        self.dialogs_accept = None  # True/False answers the next confirm(), None leaves it

    def go(self, url):
        self.c.call("Page.navigate", url=url)

    def reload(self):
        self.c.call("Page.reload", ignoreCache=False)

    def js(self, expression):
        r = self.c.call("Runtime.evaluate", expression=expression, awaitPromise=True,
                        returnByValue=True)
        if "exceptionDetails" in r:
            raise RuntimeError(f"{expression}: {r['exceptionDetails']}")
        return r["result"].get("value")

    def wait(self, expression, timeout=TIMEOUT, what=None):
        """Waits until `expression` is true on the page; its value."""
        deadline = time.monotonic() + timeout
        while True:
            with contextlib.suppress(RuntimeError):
                value = self.js(expression)
                if value:
                    return value
            if time.monotonic() > deadline:
                raise TimeoutError(what or f"never true: {expression}")
            time.sleep(0.01)

    def wait_shown(self):
        """Waits for the main window, its list filled."""
        self.wait("document.querySelectorAll('.yox-window:not([hidden]) [role=option]')"
                  ".length === 9", what="the dialog never showed")

    # ---- what the user sees ----

    def control(self, ident):
        """A selector for the control of template identifier `ident` in the window on top."""
        return f"yoxTest.control({ident})"

    def rect(self, ident):
        return self.js(f"(() => {{ const r = {self.control(ident)}.getBoundingClientRect();"
                       " return [r.left, r.top, r.width, r.height]; })()")

    def enabled(self, ident):
        return self.js(f"!{self.control(ident)}.classList.contains('yox-disabled')")

    def state(self):
        """The state the list shows selected."""
        return self.js("(() => { const s = document.querySelector('.yox-window:not([hidden])"
                       " [role=option][aria-selected=true]'); return s ? s.textContent : ''; })()")

    def log_view(self):
        return self.js("document.querySelector('.yox-window:not([hidden]) .yox-sunken')"
                       ".textContent")

    def focused(self):
        """The template identifier of the focused control, or None."""
        return self.js("yoxTest.focusedId()")

    def log_bytes(self, name="YOXLog.txt"):
        return bytes(self.js(f"yoxStore.snapshot('{name}').then(b => [...b])"))

    # ---- input, trusted, as a user gives it ----

    def click_at(self, x, y, button="left"):
        for kind in ("mousePressed", "mouseReleased"):
            self.c.call("Input.dispatchMouseEvent", type=kind, x=x, y=y, button=button,
                        clickCount=1)

    def click(self, ident, button="left"):
        x, y, w, h = self.rect(ident)
        self.click_at(x + w / 2, y + h / 2, button)

    def click_row(self, text):
        x, y, w, h = self.js(f"""(() => {{ const row = [...document.querySelectorAll(
            '.yox-window:not([hidden]) [role=option]')].find(r => r.textContent === {json.dumps(text)});
            row.scrollIntoView({{block: 'nearest'}});
            const r = row.getBoundingClientRect(); return [r.left, r.top, r.width, r.height]; }})()""")
        self.click_at(x + w / 2, y + h / 2)

    def key(self, key, *modifiers):
        """Presses and releases a key ("Tab", "a", "F10"...) with the modifiers held."""
        mods = sum(MODIFIERS[m] for m in modifiers)
        if len(key) == 1 and key != " ":
            code = "Key" + key.upper() if key.isalpha() else ""
            vk = ord(key.upper())
        else:
            code = {"Enter": "Enter", " ": "Space", "Tab": "Tab"}.get(key, key)
            vk = KEY_CODES[key]
        printable = len(key) == 1 and not (mods & 7)
        text = key if printable else ("\r" if key == "Enter" and not mods else "")
        down = dict(type="keyDown" if text else "rawKeyDown", key=key, code=code,
                    windowsVirtualKeyCode=vk, modifiers=mods)
        if text:
            down["text"] = text
        self.c.call("Input.dispatchKeyEvent", **down)
        self.c.call("Input.dispatchKeyEvent", type="keyUp", key=key, code=code,
                    windowsVirtualKeyCode=vk, modifiers=mods)

    def settled(self):
        """Waits until the program has taken every input given so far and waits for more."""
        self.wait("yoxTest.idle()", what="the program never took its input")


class Session:
    """A server, a temporary directory and a browser on a profile in it."""

    def __init__(self, downloads=False):
        self.dir = tempfile.mkdtemp(prefix="yox-web-")
        self.profile = os.path.join(self.dir, "profile")
        os.mkdir(self.profile)
        self.downloads = os.path.join(self.dir, "downloads") if downloads else None
        if self.downloads:
            os.mkdir(self.downloads)
        self.server = Server()
        self.browser = None
        self.start_browser()

    def start_browser(self):
        self.browser = Browser(self.profile, self.downloads)
        return self.browser

    def open(self, path=""):
        tab = self.browser.open(self.server.url + path)
        tab.wait_shown()
        return tab

    def close(self):
        if self.browser:
            self.browser.kill()
        while cdp_connections := _connections:
            cdp_connections.pop().close()
        self.server.stop()
        shutil.rmtree(self.dir, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()


class Case(unittest.TestCase):
    """A suite's case: a session of its own (server, profile, browser) and the site open in a
    tab, the program waiting for its first input."""

    downloads = False

    def setUp(self):
        self.session = Session(downloads=self.downloads)
        self.addCleanup(self.session.close)
        self.t = self.session.open()
        self.t.settled()

    def click(self, ident):
        """A click on a control, once the program has taken it."""
        self.t.click(ident)
        self.t.settled()

    def press(self, key, *modifiers):
        """A key, once the program has taken it."""
        self.t.key(key, *modifiers)
        self.t.settled()
