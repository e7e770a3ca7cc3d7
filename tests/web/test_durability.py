"""The log as durable as on the desktop: a record the window has shown survives a reload and a
browser killed at once, and two tabs on one log take turns without losing a record."""
import re
import unittest

import cdp
import flow
from flow import IDS

WALK = [("IDC_ADD_LOCAL", "Null", "Add DSA Local", "Adding Local"),
        ("IDC_SUCCEEDED", "Adding Local", "Succeeded", "Nominal"),
        ("IDC_CHANGE_REMOTE", "Nominal", "Change DSC Remote", "Changing Remote")]


def records(log):
    return re.findall(rb"Former State: [^\r]*\r\nEvent: [^\r]*\r\nNew State: [^\r]*\r\n\r\n", log)


class Durability(unittest.TestCase):
    def setUp(self):
        self.session = cdp.Session()
        self.addCleanup(self.session.close)

    def test_what_the_window_showed_survives_a_reload_and_a_killed_browser(self):
        s = self.session
        t = s.open()
        expected = flow.LAUNCH
        for end in ("reload", "kill"):
            with self.subTest(end=end):
                t.settled()
                for button, former, event, new in WALK:
                    t.click(IDS[button])
                    # Gone the moment the window shows the new state, not once it has settled.
                    t.wait(f"yoxTest.control({IDS['IDC_STATE_LIST']}).querySelector("
                           f"'[aria-selected=true]').textContent === '{new}'")
                    expected += flow.record(former, event, new)
                if end == "reload":
                    t.reload()
                else:
                    s.browser.kill()
                    s.start_browser()
                    t = s.open()
                t.wait_shown()
                t.settled()
                expected += flow.LAUNCH
                self.assertEqual(t.log_bytes(), expected)

    def test_two_tabs_take_turns_on_one_log(self):
        s = self.session
        a = s.open()
        a.settled()
        b = s.open()
        b.settled()
        for button, _, _, _ in WALK:
            for tab in (a, b):
                tab.click(IDS[button])
                tab.settled()
        log = a.log_bytes()
        self.assertEqual(b.log_bytes(), log)
        self.assertEqual(len(log), sum(len(r) for r in records(log)), "a record is not whole")
        walk = [flow.record(f, e, n) for _, f, e, n in WALK]
        # Each tab's launch and walk, whole and in order, the two interleaved by click.
        expected = [flow.LAUNCH, flow.LAUNCH] + [r for r in walk for _ in (a, b)]
        self.assertEqual(records(log), expected)
        # The reader takes its turn too: Show Log in one tab while the other holds the file.
        b.click(IDS["IDC_SHOW_LOG"])
        b.settled()
        self.assertEqual(b.log_view(), flow.LAUNCH.decode().replace("\r\n", "\n")[:-1])
        a.click(IDS["IDC_ERRED_DELETED"])
        a.settled()
        self.assertEqual(records(a.log_bytes())[-1],
                         flow.record("Changing Remote", "Error/Delete", "Deleting"))


if __name__ == "__main__":
    unittest.main()
