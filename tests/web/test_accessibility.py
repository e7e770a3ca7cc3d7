"""What a screen reader meets in the browser: roles and names from the template's name column,
and the new state and each replayed record said through the page's live region while the
focus stays where the user put it."""
import unittest

import cdp
import flow
from flow import IDS


class Accessibility(cdp.Case):

    def tree(self):
        nodes = self.t.c.call("Accessibility.getFullAXTree")["nodes"]
        return [(n["role"]["value"], n.get("name", {}).get("value", ""),
                 {p["name"]: p["value"].get("value") for p in n.get("properties", [])})
                for n in nodes if not n.get("ignored")]

    def said(self):
        return self.t.js("document.getElementById('yox-live').textContent")

    def test_roles_and_names_come_from_the_template(self):
        tree = self.tree()
        named = {(role, name) for role, name, _ in tree}
        for role, name in [("dialog", "YOX"), ("button", "Exit"), ("button", "Add DSA Local"),
                           ("button", "Add DSA Remote"), ("button", "Change DSC Local"),
                           ("button", "Change DSC Remote"), ("button", "Erred-Deleted"),
                           ("button", "Restart and Clear Log"), ("button", "Show Log"),
                           ("button", "Next State Trans."), ("listbox", "State (Click to force)"),
                           ("group", "Add DSA"), ("group", "Event / DSx Message"),
                           ("note", "Log view"), ("StaticText", "Dynamic Service Flow State Machine (YOX)")]:
            with self.subTest(role=role, name=name):
                self.assertIn((role, name), named)
        options = [name for role, name, _ in tree if role == "option"]
        self.assertEqual(options, flow.LIST_ROWS)
        disabled = {name for role, name, props in tree if role == "button" and props.get("disabled")}
        self.assertEqual(disabled, {"Change DSC Local", "Change DSC Remote", "Succeeded", "Failed",
                                    "Erred-Deleted", "Ended", "Next State Trans.", "Quit"})
        live = [props for role, _, props in tree if role == "status" and props.get("live")]
        self.assertEqual([p["live"] for p in live], ["polite", "polite"][:len(live)])
        self.assertTrue(live)

    def test_the_new_state_and_each_record_are_said_where_the_focus_stays(self):
        t = self.t
        t.key("Tab")
        t.key("Enter")  # Add DSA Local, by the keyboard
        t.settled()
        self.assertEqual((self.said(), t.focused()), ("Adding Local", IDS["IDC_ADD_LOCAL"]))
        t.click(IDS["IDC_SUCCEEDED"])
        t.settled()
        self.assertEqual((self.said(), t.focused()), ("Nominal", IDS["IDC_SUCCEEDED"]))
        t.click(IDS["IDC_SHOW_LOG"])
        t.settled()
        record = flow.LAUNCH.decode().replace("\r\n", "\n")[:-1]
        self.assertEqual(self.said().strip("\u00a0"), record.rstrip("\n"))
        t.click(IDS["IDC_NEXT_TRANS"])
        t.settled()
        self.assertEqual(self.said().strip("\u00a0"), "Former State: Null\nEvent: Add DSA "
                         "Local\nNew State: Adding Local")
        self.assertEqual(t.focused(), IDS["IDC_NEXT_TRANS"])


if __name__ == "__main__":
    unittest.main()
