"""The site around the window: the log downloaded and replaced by an upload after a
confirmation, byte for byte, and a second visit that starts with the server gone."""
import os
import time
import unittest

import cdp
import flow
from flow import IDS

# A walk someone else kept, with bytes the program never writes itself.
KEPT = flow.record("", "Simulation launched", "Null") + b"Former State: \xe9\r\nno end"


class Site(cdp.Case):
    downloads = True


    def click_page(self, selector):
        x, y, w, h = self.t.js(f"(() => {{ const r = document.querySelector('{selector}')"
                               ".getBoundingClientRect(); return [r.left, r.top, r.width,"
                               " r.height]; })()")
        self.t.click_at(x + w / 2, y + h / 2)

    def wait_file(self, path, size):
        deadline = time.monotonic() + cdp.TIMEOUT
        while not (os.path.exists(path) and os.path.getsize(path) == size):
            if time.monotonic() > deadline:
                raise TimeoutError(f"{path} never came whole")
            time.sleep(0.01)

    def test_download_gives_the_log_byte_for_byte(self):
        t = self.t
        t.click(IDS["IDC_ADD_REMOTE"])
        t.settled()
        log = t.log_bytes()
        self.assertEqual(log, flow.LAUNCH + flow.record("Null", "Add DSA Remote",
                                                        "Adding Remote"))
        self.click_page("#yox-download")
        path = os.path.join(self.session.downloads, "YOXLog.txt")
        self.wait_file(path, len(log))
        with open(path, "rb") as f:
            self.assertEqual(f.read(), log)

    def test_upload_replaces_the_log_only_once_confirmed(self):
        t = self.t
        upload = os.path.join(self.session.dir, "kept.txt")
        with open(upload, "wb") as f:
            f.write(KEPT)
        t.c.call("Page.setInterceptFileChooserDialog", enabled=True)
        for accept in (False, True):
            with self.subTest(accept=accept):
                before = t.log_bytes()
                self.click_page("#yox-upload")
                chooser = t.c.wait_event("Page.fileChooserOpened")
                t.c.dialog_answer = accept
                t.c.call("DOM.setFileInputFiles", files=[upload],
                         backendNodeId=chooser["params"]["backendNodeId"])
                t.wait("document.getElementById('yox-bar-status').textContent !== ''")
                t.js("document.getElementById('yox-bar-status').textContent = ''")
                self.assertIn("kept.txt", t.c.dialogs.pop())
                self.assertEqual(t.log_bytes(), KEPT if accept else before)
        # The program goes on writing after what was brought.
        t.click(IDS["IDC_ADD_LOCAL"])
        t.settled()
        self.assertEqual(t.log_bytes(), KEPT + flow.record("Null", "Add DSA Local",
                                                           "Adding Local"))

    def test_a_second_visit_starts_without_the_server(self):
        s, t = self.session, self.t
        t.click(IDS["IDC_ADD_LOCAL"])
        t.settled()
        t.wait("navigator.serviceWorker.ready.then(() => caches.open('yox-site-1'))"
               ".then(c => c.keys()).then(k => k.length >= 16)", what="the site was not kept")
        s.browser.close()
        s.server.stop()
        s.start_browser()
        t = s.browser.open(s.server.url)
        t.wait_shown()
        t.settled()
        self.assertEqual(t.log_bytes(), flow.LAUNCH + flow.record(
            "Null", "Add DSA Local", "Adding Local") + flow.LAUNCH)
        self.assertTrue(t.js("!!navigator.serviceWorker.controller"))


if __name__ == "__main__":
    unittest.main()
