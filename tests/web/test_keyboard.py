"""The keyboard interface in the browser, with trusted keys: Tab kept inside the dialog, the
arrows round a group, Enter, Escape and the mnemonics, the focus kept on a control that
disables itself, the system menu by each of its keys, and the modal About and help boxes."""
import unittest

import cdp
import flow
from flow import IDS

EXIT, LOCAL, REMOTE = IDS["IDCANCEL"], IDS["IDC_ADD_LOCAL"], IDS["IDC_ADD_REMOTE"]
LIST, RESTART, SHOW = IDS["IDC_STATE_LIST"], IDS["IDC_RESTART"], IDS["IDC_SHOW_LOG"]
NEXT, QUIT = IDS["IDC_NEXT_TRANS"], IDS["IDC_QUIT_VIEW"]
FOCUS_IN_WINDOW = "yoxTest.top().contains(document.activeElement)"
MENU_OPEN = "!!document.querySelector('.yox-menu:not([hidden])')"


class Keyboard(cdp.Case):

    def test_tab_walks_the_stops_and_never_leaves_the_dialog(self):
        t = self.t
        self.assertEqual(t.focused(), EXIT)  # the dialog's first stop
        walk = [LOCAL, REMOTE, LIST, RESTART, SHOW, EXIT, LOCAL]
        for stop in walk:
            self.press("Tab")
            self.assertEqual(t.focused(), stop)
            self.assertTrue(t.js(FOCUS_IN_WINDOW))
        for stop in reversed([EXIT] + walk[:-1]):
            self.press("Tab", "Shift")
            self.assertEqual(t.focused(), stop)

    def test_arrows_walk_round_the_group(self):
        t = self.t
        self.press("Tab")
        for key, stop in [("ArrowRight", REMOTE), ("ArrowLeft", LOCAL),
                          ("ArrowUp", LIST)]:  # back round the group's end
            self.press(key)
            self.assertEqual(t.focused(), stop)
        # In the list the arrows are the list's: they move its selection, and it says so.
        self.press("ArrowUp")
        self.assertEqual((t.focused(), t.state()), (LIST, "Nominal"))
        self.press("Home")
        self.assertEqual(t.state(), "Add Failed")
        self.press("d")  # a letter searches the rows
        self.assertEqual(t.state(), "Deleted")
        self.assertEqual(t.log_bytes()[-len(flow.record("Add Failed", "State forced", "Deleted")):],
                         flow.record("Add Failed", "State forced", "Deleted"))

    def test_a_button_that_disables_itself_keeps_the_focus(self):
        t = self.t
        self.press("Tab")
        self.press("Enter")
        self.assertEqual(t.state(), "Adding Local")
        self.assertFalse(t.enabled(LOCAL))
        self.assertEqual(t.focused(), LOCAL)
        log = t.log_bytes()
        for key in ("Enter", " "):  # a disabled button takes no press, by any key
            self.press(key)
            self.assertEqual((t.log_bytes(), t.state()), (log, "Adding Local"))
        self.press("Tab")  # on from where it was
        self.assertEqual(t.focused(), IDS["IDC_SUCCEEDED"])
        t.click(SHOW)  # by the mouse too
        t.settled()
        self.assertEqual((t.focused(), t.enabled(SHOW)), (SHOW, False))

    def test_mnemonics_press_their_buttons(self):
        t = self.t
        for keys, pressed, viewing in [(("s", "Alt"), SHOW, True), (("q",), QUIT, False),
                                       (("S",), SHOW, True), (("n", "Alt"), NEXT, False)]:
            with self.subTest(keys=keys):
                self.press(*keys)
                self.assertEqual(t.focused(), pressed)
                self.assertEqual(t.enabled(NEXT), viewing)
        self.assertEqual(t.log_bytes(), flow.LAUNCH)  # viewing writes nothing

    def test_enter_in_the_list_and_escape_end_the_program(self):
        for keys in [("Tab", "Tab", "Tab", "Enter"), ("Escape",)]:
            with self.subTest(keys=keys):
                for key in keys:
                    self.press(key) if key != keys[-1] else self.t.key(key)
                self.t.wait("!document.getElementById('yox-ended').hidden")
                self.t.reload()
                self.t.wait_shown()
                self.t.settled()

    def test_the_system_menu_opens_by_each_of_its_keys_and_the_mouse(self):
        t = self.t
        for opening in [("key", " ", "Alt"), ("key", "F10", "Shift"), ("key", "ContextMenu"),
                        ("right click",)]:
            with self.subTest(opening=opening):
                if opening[0] == "key":
                    self.press(*opening[1:])
                    # Opened by a key, it starts on its first item that can be chosen.
                    t.wait("document.activeElement.textContent === 'Minimize'")
                else:
                    x, y, w, h = t.js("(() => { const r = yoxTest.top().querySelector("
                                      "'.yox-client').getBoundingClientRect(); return "
                                      "[r.left, r.top, r.width, r.height]; })()")
                    t.click_at(x + 5, y + h - 5, "right")
                    t.wait(MENU_OPEN)
                items = t.js("[...document.querySelectorAll('.yox-menu:not([hidden]) "
                             "[role=menuitem]')].map(i => [i.textContent, "
                             "i.getAttribute('aria-disabled') !== 'true'])")
                self.assertEqual([i[0] for i in items], [
                    "Restore", "Move", "Size", "Minimize", "Maximize", "CloseAlt+F4",
                    "About YOX..."])
                self.assertEqual([i[1] for i in items],
                                 [False, False, False, True, False, True, True])
                self.press("Escape")
                self.assertFalse(t.js(MENU_OPEN))
                self.assertEqual(t.focused(), EXIT)
                self.assertTrue(t.js("document.getElementById('yox-ended').hidden"))

    def test_about_is_modal_over_an_inert_owner_and_gives_the_focus_back(self):
        t = self.t
        self.press("Tab")
        self.press(" ", "Alt")
        self.press("a")  # About YOX...
        t.wait("document.querySelectorAll('.yox-window:not([hidden])').length === 2")
        self.assertEqual(t.focused(), IDS["IDOK"])
        self.assertTrue(t.js("document.querySelector('.yox-window').inert"))
        self.assertIn("YOX Version 1.0", t.js("yoxTest.top().textContent"))
        self.press("Tab")  # the box's one stop keeps the focus
        self.assertEqual(t.focused(), IDS["IDOK"])
        self.press("Escape")
        t.wait("document.querySelectorAll('.yox-window:not([hidden])').length === 1")
        self.assertEqual(t.focused(), LOCAL)
        self.assertTrue(t.js("document.getElementById('yox-ended').hidden"))
        self.assertEqual(t.log_bytes(), flow.LAUNCH)

    def test_f1_says_there_is_no_help_in_a_box_over_the_window(self):
        t = self.t
        self.press("F1")
        t.wait("!!document.querySelector('.yox-box')")
        self.assertEqual(t.js("document.querySelector('.yox-box p').textContent"),
                         "Failed to launch help.")
        self.assertEqual(t.js("document.activeElement.textContent"), "OK")
        self.press("Enter")
        self.assertFalse(t.js("!!document.querySelector('.yox-box')"))
        self.assertEqual(t.focused(), EXIT)
        self.press("Tab")
        self.assertEqual(t.focused(), LOCAL)  # the window takes the keys again


if __name__ == "__main__":
    unittest.main()
