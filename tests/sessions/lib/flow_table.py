"""The flow as tests/support/Flow.h gives it, for the clients of the sessions: read from that
header, so that the sessions hold no copy of their own."""
import os
import re

_HEADER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "support", "Flow.h")


def _read():
    with open(_HEADER, encoding="utf-8") as f:
        text = f.read()

    def names(array):
        body = re.search(r"\b%s = \{(.*?)\};" % array, text, re.S).group(1)
        return re.findall(r'"([^"]*)"', body)

    states = re.search(r"enum State : int \{(.*?)\};", text, re.S).group(1)
    moves = re.search(r"kMoves\[kStateCount\]\[kEventCount\] = \{(.*?)\n\};", text, re.S).group(1)
    rows = [re.findall(r"\{\w+, ([01])\}", line) for line in moves.splitlines() if "{{" in line]
    order = re.findall(r"\b(\w+),", states)
    return names("kStateNames"), names("kListRows"), dict(zip(order, rows)), order


STATE_NAMES, LIST_ROWS, _OFFERED, _ORDER = _read()


def enable_set(state):
    """The event buttons the state enables, in the order of their buttons: "11000000" for Null."""
    return "".join(_OFFERED[_ORDER[STATE_NAMES.index(state)]])
