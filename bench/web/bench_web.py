#!/usr/bin/python3
"""The browser build's rows of the benchmark table, each against a floor the browser itself
sets, in one run of headless chromium on loopback (tests/web/cdp.py's harness):

  start   the page's start to the dialog shown, against the start to the dialog font loaded
          (the page waits for that font before it starts the program); goal: 100 ms
  click   a click to its record on the device (the worker's flush done; goal: 2 ms median),
          and for the record to the page's word of it, each against the page's own write and
          flush of a record of the same size through the storage worker. The clocks tick in
          0.1 ms steps (with a jitter) here, about what a click takes: a round's figure is its
          clicks' mean, the goal's the median of every click
  replay  Show Log on a log of one 100 MB record, to the program waiting again, against the
          worker reading the same file in 64 KiB blocks and finding each line end; goal 1.5x

  bench_web.py SITE [--quick]    prints the rows, one a line, in bench/run.sh's table format
"""
import os
import statistics
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path[:0] = [os.path.join(HERE, "..", "..", "tests", "web"), os.path.join(HERE, "..")]
os.environ["YOX_WEB_SITE"] = os.path.abspath(sys.argv[1])
import cdp  # noqa: E402
import flow  # noqa: E402
import stats  # noqa: E402

# The profile on tmpfs where there is one, as the desktop's click rows: a flush costs next to
# nothing there, so the disk's own variance stays out of the figures.
if os.access("/dev/shm", os.W_OK) and not os.environ.get("TMPDIR"):
    tempfile.tempdir = "/dev/shm"

QUICK = "--quick" in sys.argv
ROUNDS = 3 if QUICK else 7
CLICKS = 10 if QUICK else 40
REPLAY_MB = int(os.environ.get("YOX_BENCH_REPLAY_MB", 10 if QUICK else 100))

SCRATCH_RECORD = "[...new TextEncoder().encode('Former State: Nominal\\r\\nEvent: Succeeded" \
                 "\\r\\nNew State: Nominal\\r\\n\\r\\n')]"


def lines(values):
    return "\n".join(f"{v:.4f}" for v in values)


def start(session):
    yox, floor = [], []
    for _ in range(ROUNDS):
        t = session.open()
        t.settled()
        yox.append(t.js("yoxPage.shownAt"))
        floor.append(t.js("document.fonts.ready.then(() => performance.getEntriesByType("
                          "'resource').find(e => e.name.endsWith('.ttf')).responseEnd)"))
        t.c.call("Page.close")
    return yox, floor


def clicks(session):
    t = session.open()
    t.settled()
    # Per round, for each of the two ends (on the device, the page's word): the clicks' mean
    # and the floor's.
    yox, floor, every = {"flushedAt": [], "answeredAt": []}, {"flushedAt": [], "answeredAt": []}, {
        "flushedAt": [], "answeredAt": []}
    buttons = [flow.IDS["IDC_ADD_LOCAL"], flow.IDS["IDC_SUCCEEDED"],
               flow.IDS["IDC_ERRED_DELETED"], flow.IDS["IDC_SUCCEEDED"], flow.IDS["IDC_ENDED"]]
    for _ in range(ROUNDS):
        taken = {"flushedAt": [], "answeredAt": []}
        for k in range(CLICKS):
            t.click(buttons[k % len(buttons)])
            t.settled()
            for end in taken:
                taken[end].append(t.js(f"yoxStore.{end} - yoxPage.postedAt"))
        own = t.js(f"""(async () => {{
            const h = await yoxStore.open('bench-floor.txt', 2);
            const times = {{flushedAt: 0, answeredAt: 0}};
            for (let k = 0; k < {CLICKS}; ++k) {{
              const t0 = performance.now();
              await yoxStore.append(h, new Uint8Array({SCRATCH_RECORD}), true);
              for (const end in times) times[end] += (yoxStore[end] - t0) / {CLICKS};
            }}
            await yoxStore.close(h);
            return times;
        }})()""")
        for end in taken:
            yox[end].append(statistics.fmean(taken[end]))
            every[end] += taken[end]
            floor[end].append(own[end])
    t.c.call("Page.close")
    return yox, floor, {end: statistics.median(v) for end, v in every.items()}


def replay(session):
    t = session.open()
    t.settled()
    t.js(f"""(async () => {{
        const line = new TextEncoder().encode('x'.repeat(78) + '\\r\\n');
        const bytes = new Uint8Array({REPLAY_MB} * 1000000 - {REPLAY_MB} * 1000000 % 80);
        for (let at = 0; at < bytes.length; at += 80) bytes.set(line, at);
        await yoxStore.replace('YOXLog.txt', bytes);
    }})()""")
    yox, floor = [], []
    for _ in range(ROUNDS):
        t.click(flow.IDS["IDC_SHOW_LOG"])
        t.settled()
        yox.append(t.js("yoxPage.waitingSince - yoxPage.postedAt"))
        t.click(flow.IDS["IDC_QUIT_VIEW"])
        t.settled()
        floor.append(t.js("yoxStore.readFloor('YOXLog.txt').then(f => f.ms)"))
    t.c.call("Page.close")
    return yox, floor


def main():
    rows = []
    with cdp.Session() as session:
        y, f = start(session)
        rows.append(stats.row(f"Web: page start to the dialog shown, headless chromium, loopback"
                              f" (goal 100 ms; median {statistics.median(y):.1f} ms), vs the "
                              "start to its font loaded", "ms", "-", lines(y), lines(f)))
    with cdp.Session() as session:
        y, f, every = clicks(session)
        rows.append(stats.row("Web: click to its record on the device, profile on tmpfs (goal 2 "
                              f"ms median; {every['flushedAt']:.2f} ms), vs the worker's write "
                              "and flush of a record from the page, each round's mean", "ms", "-",
                              lines(y["flushedAt"]), lines(f["flushedAt"])))
        rows.append(stats.row("Web: the same click to the page's word of its flush, after which "
                              f"the window shows it (median {every['answeredAt']:.2f} ms), vs "
                              "the same floor to its word", "ms", "-", lines(y["answeredAt"]),
                              lines(f["answeredAt"])))
    with cdp.Session() as session:
        y, f = replay(session)
        rows.append(stats.row(f"Web: Show Log on one {REPLAY_MB} MB record of 80-byte lines, vs "
                              "the worker reading it in 64 KiB blocks and finding each line "
                              "end", "ms", "1.5", lines(y), lines(f)))
    print("\n".join(rows))


if __name__ == "__main__":
    main()
