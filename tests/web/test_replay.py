"""The replay in the browser: Show Log, Next State Trans. and Quit with real clicks, over the
records of this visit and earlier ones, and over logs a user brought (the reader's rules on
the worker's pieces of the file)."""
import json
import unittest

import cdp
import flow
from flow import IDS

SHOW, NEXT, QUIT = IDS["IDC_SHOW_LOG"], IDS["IDC_NEXT_TRANS"], IDS["IDC_QUIT_VIEW"]
VIEWING = [False] * 9 + [False, True, True]  # 1000..1008, then Show Log, Next, Quit
SIMULATING_NULL = flow.enable_set("Null") + [True, True, False, False]


def shown(record):
    return record.decode().replace("\r\n", "\n")[:-1]  # the view holds the three lines


class Replay(cdp.Case):

    def enables(self):
        return [self.t.enabled(i) for i in flow.BUTTONS + [IDS["IDC_STATE_LIST"], SHOW, NEXT,
                                                            QUIT]]

    def replace_log(self, data):
        self.t.js(f"yoxStore.replace('YOXLog.txt', new Uint8Array({json.dumps(list(data))}))"
                  if len(data) < 100000 else
                  f"yoxStore.replace('YOXLog.txt', new TextEncoder().encode({json.dumps(data.decode('latin-1'))}))")

    def test_each_record_oldest_first_then_null_with_nothing_written(self):
        t = self.t
        self.click(IDS["IDC_ADD_LOCAL"])
        t.reload()
        t.wait_shown()
        t.settled()
        self.click(IDS["IDC_ADD_REMOTE"])
        self.click(IDS["IDC_SUCCEEDED"])
        records = [flow.LAUNCH, flow.record("Null", "Add DSA Local", "Adding Local"),
                   flow.LAUNCH, flow.record("Null", "Add DSA Remote", "Adding Remote"),
                   flow.record("Adding Remote", "Succeeded", "Nominal")]
        before = t.log_bytes()
        self.assertEqual(before, b"".join(records))
        for twice in range(2):  # viewing again starts from the oldest again
            self.click(SHOW)
            for k, record in enumerate(records):
                with self.subTest(twice=twice, record=k):
                    self.assertEqual(t.log_view(), shown(record))
                    self.assertEqual(self.enables(), VIEWING)
                    # As it was when viewing began.
                    self.assertEqual(t.state(), "Null" if twice else "Nominal")
                    self.click(NEXT)
            self.assertEqual((t.log_view(), t.state()), ("", "Null"))
            self.assertEqual(self.enables(), SIMULATING_NULL)
            self.assertEqual(t.log_bytes(), before)
        self.click(IDS["IDC_ADD_LOCAL"])  # the next record's former state is Null
        self.assertEqual(t.log_bytes(), before + flow.record("Null", "Add DSA Local",
                                                             "Adding Local"))

    def test_quit_ends_viewing_at_once(self):
        t = self.t
        self.click(SHOW)
        self.assertEqual(t.log_view(), shown(flow.LAUNCH))
        self.click(QUIT)
        self.assertEqual((t.log_view(), t.state()), ("", "Null"))
        self.assertEqual(self.enables(), SIMULATING_NULL)
        self.assertEqual(t.log_bytes(), flow.LAUNCH)

    def test_logs_a_user_brought(self):
        big = b"x" * 300 + b"\r\n"
        cases = [
            # (the log, what Show Log shows, then what each Next State Trans. shows, until
            # the click that ends viewing)
            (b"", [""]),
            # The last line without its end is never shown.
            (b"Former State: \r\nEvent: e\r\nNew State: Null", ["Former State: \nEvent: e\n"]),
            # Two empty lines read as an empty record, which leaves the view as it was;
            # nothing after a 0x1A is read, so the click that reads "c" meets the end.
            (b"a\r\nb\r\n\r\n\r\nc\r\n\x1ad\r\n\r\n", ["a\nb\n", "a\nb\n"]),
            # A line of 349 characters is followed by an empty read, which ends the record.
            (b"a" * 349 + b"\r\nb\r\n\r\n", ["a" * 349 + "\n", "b\n"]),
            # Past the worker's 4 MiB piece: a record of many lines, then one more.
            (b"Former State: big\r\n" + big * 15000 + b"\r\nFormer State: after\r\n\r\n",
             [None, "Former State: after\n"]),
        ]
        t = self.t
        for log, views in cases:
            with self.subTest(log=log[:40]):
                self.replace_log(log)
                self.click(SHOW)
                for k, view in enumerate(views):
                    if view is None:
                        self.assertTrue(t.log_view().startswith("Former State: big\n" + "x" * 300))
                    else:
                        self.assertEqual(t.log_view(), view)
                    self.assertTrue(t.enabled(NEXT), f"viewing ended before view {k}")
                    self.click(NEXT)
                self.assertFalse(t.enabled(NEXT))
                self.assertEqual(t.state(), "Null")


if __name__ == "__main__":
    unittest.main()
