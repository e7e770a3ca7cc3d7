"""Storage that fails under the window: a full origin is said once on the page, the window goes
on, the records it could not take are lost whole, and writing again is said when it works."""
import unittest

import cdp
import flow
from flow import IDS

NOTICE = "[...document.querySelectorAll('#yox-notice div')].map(d => d.textContent)"


class Storage(cdp.Case):

    def test_a_full_origin_is_said_once_and_the_window_goes_on(self):
        t = self.t
        origin = self.session.server.url.rstrip("/")
        self.assertEqual(t.js(NOTICE), [])
        t.c.call("Storage.overrideQuotaForOrigin", origin=origin, quotaSize=1)
        # A file held already has room set aside: the writer opened again after a viewing
        # meets the full origin at its first record.
        self.click(IDS["IDC_SHOW_LOG"])
        self.click(IDS["IDC_QUIT_VIEW"])
        self.click(IDS["IDC_ADD_LOCAL"])
        self.click(IDS["IDC_FAILED"])
        self.assertEqual(t.state(), "Add Failed")
        self.assertEqual(t.js(NOTICE), ["yox: YOXLog.txt: cannot write: No space left on device"])
        self.assertTrue(t.js("!document.getElementById('yox-notice').hidden"))
        t.c.call("Storage.overrideQuotaForOrigin", origin=origin)
        self.click(IDS["IDC_ENDED"])
        self.assertEqual(t.js(NOTICE)[1:], ["yox: YOXLog.txt: written again"])
        self.assertEqual(t.log_bytes(), flow.LAUNCH + flow.record("Add Failed", "Ended", "Null"))


if __name__ == "__main__":
    unittest.main()
