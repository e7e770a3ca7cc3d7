"""The window's frame as the page draws it: the title bar's Minimize and Close, the system menu's
Minimize and Restore, and the site installable as an app from the browser."""
import unittest

import cdp
import flow
from flow import IDS

CLIENT_SHOWN = "!yoxTest.top().querySelector('.yox-client').hidden"


class WindowFrame(cdp.Case):
    def click_title_button(self, cls):
        x, y, w, h = self.t.js(f"(() => {{ const r = yoxTest.top().querySelector('.{cls}')"
                               ".getBoundingClientRect(); return [r.left, r.top, r.width,"
                               " r.height]; })()")
        self.t.click_at(x + w / 2, y + h / 2)

    def test_minimize_and_restore_keep_the_focus_and_the_log(self):
        t = self.t
        self.press("Tab")
        self.click_title_button("yox-min")
        t.settled()
        self.assertFalse(t.js(CLIENT_SHOWN))
        self.press(" ", "Alt")
        t.wait("document.activeElement.textContent === 'Restore'")  # the first it offers
        self.press("Enter")
        self.assertTrue(t.js(CLIENT_SHOWN))
        self.assertEqual(t.focused(), IDS["IDC_ADD_LOCAL"])
        self.assertEqual(t.log_bytes(), flow.LAUNCH)

    def test_close_ends_the_program(self):
        self.click_title_button("yox-close")
        self.t.wait("!document.getElementById('yox-ended').hidden")
        self.assertEqual(self.t.log_bytes(), flow.LAUNCH)

    def test_the_site_is_installable(self):
        t = self.t
        t.wait("navigator.serviceWorker.ready.then(r => !!r.active)")
        errors = t.c.call("Page.getInstallabilityErrors")["installabilityErrors"]
        self.assertEqual(errors, [])
        manifest = t.c.call("Page.getAppManifest")
        self.assertEqual(manifest.get("errors"), [])


if __name__ == "__main__":
    unittest.main()
