"""What Orca says while a user walks the page by keyboard alone: the button the focus comes to,
the new state after Enter on it and each replayed record, said where the focus stays (no
false move to the list or the pane). The client of tests/sessions/orca_session.sh, whose
program is orca_program.py: it drives that browser through its protocol.
  orca_client.py ORCA-DEBUG-FILE"""
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import cdp  # noqa: E402
from flow import IDS  # noqa: E402

SPOKEN = sys.argv[1]


def speech():
    with open(SPOKEN, errors="replace") as f:
        return [line.split("SPEECH OUTPUT: ", 1)[1].strip() for line in f
                if "SPEECH OUTPUT: " in line]


def said_after(start, words, timeout=cdp.TIMEOUT):
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        spoken = speech()[start:]
        if any(words in s for s in spoken):
            return spoken
        time.sleep(0.05)
    raise SystemExit(f"FAIL: Orca never said {words!r}; it said {speech()[start:]}")


def main():
    t = cdp.Browser.attach(os.environ["YOX_WEB_PROFILE"]).tab()
    t.wait_shown()
    t.settled()
    start = len(speech())
    t.key("Tab")
    t.settled()
    said_after(start, "Add DSA Local")
    start = len(speech())
    t.key("Enter")
    t.settled()
    spoken = said_after(start, "Adding Local")
    if t.focused() != IDS["IDC_ADD_LOCAL"] or any("State (Click to force)" in s
                                                 for s in spoken):
        raise SystemExit(f"FAIL: the focus moved for the new state: {spoken}")
    start = len(speech())
    t.key("s", "Alt")  # Show Log
    t.settled()
    said_after(start, "Simulation launched")
    start = len(speech())
    t.key("n", "Alt")
    t.settled()
    spoken = said_after(start, "Add DSA Local")
    if t.focused() != IDS["IDC_NEXT_TRANS"] or spoken[0].startswith("Log view"):
        raise SystemExit(f"FAIL: the focus moved for the record: {spoken}")
    print("Orca said:", *speech(), sep="\n  ")


if __name__ == "__main__":
    main()
