"""The differential run, the browser's side: the Linux build's side (tests/shared/
differential.cpp) draws each seeded sequence of a user's actions and reports after each one;
the same actions, taken from its lines, are given to the page with trusted input, and the page's
report after each must be the same line (the log's bytes, the enabled controls, the selected
row, the focused control, the pane's text)."""
import os
import subprocess
import unittest

import cdp
from flow import IDS, _ROOT

LINUX = os.environ.get("YOX_LINUX_DIFFERENTIAL",
                       os.path.join(_ROOT, "build", "tests", "shared", "yox_differential"))
SEEDS = (3, 11, 29)
ACTIONS = 150
CONTROLS = ["IDC_ADD_LOCAL", "IDC_ADD_REMOTE", "IDC_CHANGE_LOCAL", "IDC_CHANGE_REMOTE",
            "IDC_SUCCEEDED", "IDC_FAILED", "IDC_ERRED_DELETED", "IDC_ENDED", "IDC_STATE_LIST",
            "IDC_RESTART", "IDC_SHOW_LOG", "IDC_NEXT_TRANS", "IDC_QUIT_VIEW", "IDCANCEL"]
KEYS = {"Left": "ArrowLeft", "Right": "ArrowRight", "Up": "ArrowUp", "Down": "ArrowDown",
        "PgUp": "PageUp", "PgDn": "PageDown", "Space": " ", "Ctrl": "Control"}


def fnv(data):
    h = 0xcbf29ce484222325
    for c in data:
        h = ((h ^ c) * 0x100000001b3) & 0xFFFFFFFFFFFFFFFF
    return h


def one_line(text):
    out = []
    for c in text.encode("latin-1"):
        if c == 10:
            out.append("\\n")
        elif c < 0x20 or c >= 0x7F or c == 0x5C:
            out.append(f"\\x{c:02X}")
        else:
            out.append(chr(c))
    return "".join(out)


@unittest.skipUnless(os.access(LINUX, os.X_OK), f"no Linux build at {LINUX} to compare with")
class Differential(cdp.Case):
    def report(self):
        t = self.t
        log = t.log_bytes()
        enabled = "".join("1" if t.enabled(IDS[c]) else "0" for c in CONTROLS)
        focus = t.focused()
        return (f"log {len(log)} {fnv(log):016x} | enabled {enabled} | row {t.state()} | "
                f"focus {focus if focus is not None else 0} | pane {one_line(t.log_view())}")

    def act(self, action, ends):
        t = self.t
        kind, _, what = action.partition(" ")
        if kind == "row":
            t.click_row(what[len("click "):] if what.startswith("click ") else what)
        elif kind == "click":
            t.click(int(what))
        else:
            *mods, key = what.split("+")
            t.key(KEYS.get(key, key.lower() if len(key) == 1 else key),
                  *[KEYS.get(m, m) for m in mods])
        if not ends:
            t.settled()
            return
        # The program has ended: the user starts it again from the page.
        t.wait("!document.getElementById('yox-ended').hidden")
        t.click_at(*t.js("(() => { const r = document.getElementById('yox-again')"
                         ".getBoundingClientRect(); return [r.left + r.width / 2,"
                         " r.top + r.height / 2]; })()"))
        t.wait_shown()
        t.settled()

    def test_the_page_does_what_the_linux_build_does_step_by_step(self):
        env = dict(os.environ, QT_QPA_PLATFORM="offscreen:configfile=" +
                   os.path.join(_ROOT, "tests", "qt", "offscreen-screen.json"))
        for seed in SEEDS:
            with self.subTest(seed=seed):
                linux = subprocess.run([LINUX, str(seed), str(ACTIONS)], env=env, check=True,
                                       capture_output=True, text=True).stdout.splitlines()
                self.assertEqual(len(linux), ACTIONS + 1)
                self.restart_clean()
                self.assertEqual(f"0 launch | {self.report()}", linux[0])
                for line in linux[1:]:
                    step, action, _ = line.split(" ", 1)[0], *line.split(" ", 1)[1].split(" | ", 1)
                    self.act(action.split(" ended ")[0], " ended " in action)
                    self.assertEqual(f"{step} {action} | {self.report()}", line,
                                     f"seed {seed}: the builds part at step {step}")

    def restart_clean(self):
        """A new log and a new start, as the Linux side's new working directory."""
        t = self.t
        t.js("yoxStore.replace('YOXLog.txt', new Uint8Array(0))")
        t.reload()
        t.wait_shown()
        t.settled()


if __name__ == "__main__":
    unittest.main()
