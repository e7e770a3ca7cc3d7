"""The window's layout in the browser: every control of the template on the desktop builds'
pixels (dialog units at the original font's base units, 6 x 13 at 96 DPI), every one-line
caption whole in its button, and the group boxes leaving the pointer to what they frame."""
import math
import re
import unittest

import cdp
import flow

ROW = re.compile(r'\{K::(\w+),\s*(\w+),\s*(?:"(?:[^"\\]|\\.)*"|nullptr),\s*(\d+),\s*(\d+),'
                 r'\s*(\d+),\s*(\d+),')


def px(du, base, per):
    r = du * base / per
    return math.floor(r + 0.5)


class Layout(cdp.Case):
    @classmethod
    def setUpClass(cls):
        with open(flow.os.path.join(flow._ROOT, "res", "YOXResources.cpp")) as f:
            source = f.read()
        main = source[source.index("kMainControls[]"):source.index("kAboutControls[]")]
        cls.rows = ROW.findall(main)
        assert len(cls.rows) == 22, len(cls.rows)


    def test_every_control_on_the_desktop_pixels(self):
        placed = self.t.js("""[...yoxTest.top().querySelector('.yox-client').children].map(c =>
            [c.offsetLeft, c.offsetTop, c.offsetWidth, c.offsetHeight])""")
        self.assertEqual(len(placed), 22)
        for (kind, ident, x, y, w, h), got in zip(self.rows, placed):
            with self.subTest(kind=kind, id=ident):
                x, y, w, h = map(int, (x, y, w, h))
                self.assertEqual(got, [px(x, 6, 4), px(y, 13, 8), px(w, 6, 4), px(h, 13, 8)])
        self.assertEqual(placed[0], [729, 496, 75, 23])  # Exit, as on the desktop

    def test_captions_whole_and_group_boxes_leave_the_pointer(self):
        t = self.t
        clipped = t.js("""[...document.querySelectorAll('.yox-window:not([hidden]) .yox-button')]
            .filter(b => b.scrollWidth > b.clientWidth || b.scrollHeight > b.clientHeight)
            .map(b => b.textContent)""")
        self.assertEqual(clipped, [])
        # The last row, a group box, lies over Show Log, Next State Trans. and Quit.
        for ident in (flow.IDS["IDC_SHOW_LOG"], flow.IDS["IDC_NEXT_TRANS"],
                      flow.IDS["IDC_QUIT_VIEW"]):
            x, y, w, h = t.rect(ident)
            self.assertEqual(t.js(f"document.elementFromPoint({x + w / 2}, {y + h / 2})"
                                  ".closest('[data-yox-id]').dataset.yoxId"), str(ident))


if __name__ == "__main__":
    unittest.main()
