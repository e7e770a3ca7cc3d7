#!/usr/bin/python3
"""Where the start row's time goes: the page's start to the dialog shown, cut into its steps
as the page itself sees them (a script the protocol runs in each new document before the page's
own, wrapping the calls each step begins and ends with), the median of each step's time over
the rounds, on the page's clock from its start.

  start_trace.py SITE [ROUNDS]
"""
import json
import os
import statistics
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [os.path.join(HERE, "..", "..", "tests", "web")]
os.environ["YOX_WEB_SITE"] = os.path.abspath(sys.argv[1])
import cdp  # noqa: E402

if os.access("/dev/shm", os.W_OK) and not os.environ.get("TMPDIR"):
    tempfile.tempdir = "/dev/shm"

ROUNDS = int(sys.argv[2]) if len(sys.argv) > 2 else 7

# Each step once, at its first time: the worker's calls by the order they were made.
WATCH = r"""(() => {
  const steps = (window.yoxSteps = {});
  const mark = (name) => { if (!(name in steps)) steps[name] = performance.now(); };
  const wrap = (owner, name, begun, done) => {
    const call = owner[name];
    owner[name] = function (...args) {
      mark(begun);
      return call.apply(this, args).then((value) => { mark(done); return value; });
    };
  };
  wrap(WebAssembly, 'compileStreaming', 'module: compile begun', 'module: compiled');
  wrap(WebAssembly, 'instantiate', 'module: instantiate begun', 'module: instantiated');
  wrap(document.fonts, 'load', 'font: asked for by the program', 'font: there');
  const Worker = window.Worker;
  const ops = new Map();
  window.Worker = class extends Worker {
    constructor(...args) { mark('worker: created'); super(...args); }
    postMessage(message, transfer) {
      if (message && message.op) {
        ops.set(message.id, message.op);
        mark(`worker: ${message.op} asked`);
      }
      super.postMessage(message, transfer);
    }
    set onmessage(handler) {
      super.onmessage = (e) => {
        mark(`worker: ${ops.get(e.data.id)} answered`);
        return handler(e);
      };
    }
  };
  document.addEventListener('DOMContentLoaded', () => mark('page: parsed, its scripts run'));
  new MutationObserver(() => {
    const desk = document.getElementById('yox-desk');
    if (!desk) return;
    if (desk.firstChild) mark('program: first window made');
    if (desk.querySelector(':scope > :not([hidden])') && !('dialog: shown' in steps)) {
      mark('dialog: shown');
      requestAnimationFrame(() => setTimeout(() => mark('dialog: its frame painted'), 0));
    }
  }).observe(document, { subtree: true, childList: true, attributes: true });
})();"""


def main():
    rounds = []
    with cdp.Session() as session:
        for _ in range(ROUNDS):
            t = session.browser.open("about:blank")
            t.c.call("Page.addScriptToEvaluateOnNewDocument", source=WATCH)
            t.go(session.server.url)
            t.wait_shown()
            t.settled()
            t.wait("'dialog: its frame painted' in yoxSteps")
            steps = t.js("JSON.stringify(Object.assign(yoxSteps, Object.fromEntries("
                         "performance.getEntriesByType('resource').map(e => ["
                         "'fetched: ' + e.name.split('/').pop(), e.responseEnd]))))")
            rounds.append(json.loads(steps))
            t.c.call("Page.close")
    names = sorted({n for r in rounds for n in r},
                   key=lambda n: statistics.median(r[n] for r in rounds if n in r))
    print(f"{ROUNDS} rounds, the median ms from the page's start (the first is the first visit)")
    for n in names:
        print(f"{statistics.median(r[n] for r in rounds if n in r):8.1f}  {n}")


if __name__ == "__main__":
    main()
