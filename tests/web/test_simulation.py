"""The simulation in the browser, with real clicks: each cell of the transition table, the
log's bytes as the desktop builds write them, and the log growing across visits."""
import unittest

import cdp
import flow
from flow import IDS


class Simulation(cdp.Case):

    def enabled_events(self):
        return [self.t.enabled(b) for b in flow.BUTTONS]

    def test_each_cell_of_the_transition_table(self):
        t = self.t
        expected = bytearray(flow.LAUNCH)
        state = "Null"
        for s, row in enumerate(flow.MOVES):
            for e, (to, offered) in enumerate(row):
                with self.subTest(state=flow.STATES[s], event=flow.EVENTS[e]):
                    if state != flow.STATES[s]:
                        t.click_row(flow.STATES[s])
                        t.settled()
                        expected += flow.record(state, "State forced", flow.STATES[s])
                        state = flow.STATES[s]
                    self.assertEqual(t.state(), state)
                    self.assertEqual(self.enabled_events(), flow.enable_set(state))
                    t.click(flow.BUTTONS[e])
                    t.settled()
                    if offered:
                        expected += flow.record(state, flow.EVENTS[e], to)
                        state = to
                    # A button the state does not offer takes no click.
                    self.assertEqual(t.state(), state)
                    self.assertEqual(self.enabled_events(), flow.enable_set(state))
                    self.assertEqual(t.log_view(), "")
                    self.assertEqual(t.log_bytes(), bytes(expected))

    def test_the_log_grows_across_visits_and_restart_empties_it(self):
        t = self.t
        self.assertEqual(t.log_bytes(), flow.LAUNCH)
        t.click(IDS["IDC_ADD_REMOTE"])
        t.settled()
        t.reload()
        t.wait_shown()
        t.settled()
        self.assertEqual(t.log_bytes(), flow.LAUNCH + flow.record("Null", "Add DSA Remote",
                                                                  "Adding Remote") + flow.LAUNCH)
        t.click(IDS["IDC_ADD_LOCAL"])
        t.settled()
        t.click(IDS["IDC_RESTART"])
        t.settled()
        self.assertEqual(t.state(), "Null")
        self.assertEqual(t.log_bytes(), flow.record("Adding Local", "Restart", "Null"))

    def test_exit_ends_the_program_and_the_page_offers_a_new_start(self):
        t = self.t
        t.click(IDS["IDCANCEL"])
        t.wait("!document.getElementById('yox-ended').hidden")
        self.assertEqual(t.js("document.activeElement.id"), "yox-again")
        self.assertEqual(t.js("document.querySelectorAll('.yox-window:not([hidden])').length"), 0)
        t.click_at(*self.centre("#yox-again"))
        t.wait_shown()
        t.settled()
        self.assertEqual(t.log_bytes(), flow.LAUNCH + flow.LAUNCH)

    def centre(self, selector):
        x, y, w, h = self.t.js(f"(() => {{ const r = document.querySelector('{selector}')"
                                 ".getBoundingClientRect(); return [r.left, r.top, r.width,"
                                 " r.height]; })()")
        return x + w / 2, y + h / 2


if __name__ == "__main__":
    unittest.main()
