"""The flow as the suites have it (tests/support/Flow.h, copied there by hand from the design),
read from that one copy, and the controls' identifiers from res/resource.h."""
import os
import re

_HERE = os.path.dirname(os.path.abspath(__file__))
_ROOT = os.path.dirname(os.path.dirname(_HERE))


def _read(path):
    with open(os.path.join(_ROOT, path), encoding="utf-8") as f:
        return f.read()


def _strings(source, name):
    body = re.search(name + r"\s*=\s*\{(.*?)\};", source, re.S).group(1)
    return re.findall(r'"([^"]*)"', body)


IDS = {m[0]: int(m[1], 0) for m in re.findall(r"#define (\w+) (\w+)", _read("res/resource.h"))}
IDS["IDCANCEL"] = 2
IDS["IDOK"] = 1

_flow = _read("tests/support/Flow.h")
STATES = _strings(_flow, "kStateNames")
LIST_ROWS = _strings(_flow, "kListRows")
EVENTS = _strings(_flow, "kEventTexts")
BUTTONS = [IDS[b] for b in re.findall(r"IDC_\w+", re.search(
    r"kEventButtons\s*=\s*\{(.*?)\};", _flow, re.S).group(1))]
_ENUM = re.findall(r"(\w+),", re.search(r"enum State : int \{(.*?)\};", _flow, re.S).group(1))
# MOVES[state][event] = (next state's name, offered)
MOVES = []
for row in re.findall(r"/\*[^*]*\*/ \{(.*?)\}\},?\n", _flow):
    cells = re.findall(r"\{(\w+), (\d)", row)
    MOVES.append([(STATES[_ENUM.index(to)], offered == "1") for to, offered in cells])
assert len(MOVES) == 9 and all(len(r) == 8 for r in MOVES), "Flow.h's table is not as read"


def enable_set(state):
    return [offered for _, offered in MOVES[STATES.index(state)]]


def record(former, event, new):
    return f"Former State: {former}\r\nEvent: {event}\r\nNew State: {new}\r\n\r\n".encode()


LAUNCH = record("", "Simulation launched", "Null")
