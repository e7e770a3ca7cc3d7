#!/usr/bin/env python3
"""The statistics of bench/run.sh: medians, the tools' JSON, and the table's rows.

    stats.py median                       numbers on stdin, one a line: their median
    stats.py mean                         their mean
    stats.py max                          the largest
    stats.py diff                         pairs "A B" on stdin: A - B, one a line
    stats.py hyperfine JSON COMMAND       one round of hyperfine: the median of COMMAND, in ms
    stats.py gbench JSON                  Google Benchmark's repetitions, one a line:
                                          NAME REPETITION US PAINTS PIXELS FOCUS P99_US WORST_US
    stats.py select FILE KEY COLUMN [BY]  the COLUMN (from 1) of FILE's lines whose first field
                                          is KEY, divided by BY
    stats.py row FIGURE UNIT GOAL YOX FLOOR [YOX_NOTE] [FLOOR_NOTE]
                                          one table row; YOX and FLOOR hold one value a line,
                                          one per round, paired by line

A row shows the medians of each side's round values and the median of the rounds' ratios with,
in brackets, the lowest and the highest, then how many rounds there were. GOAL "-" keeps a
figure for the record; otherwise the verdict reads the median ratio.
"""

import json
import statistics
import sys


def numbers(text):
    return [float(v) for v in text.split()]


def fmt(v):
    return f"{v:.0f}" if v >= 1000 else f"{v:.1f}" if v >= 100 else f"{v:.2f}" if v >= 10 else f"{v:.3f}"


def hyperfine(path, command):
    with open(path) as f:
        results = json.load(f)["results"]
    for r in results:
        if r["command"] == command:
            return statistics.median(r["times"]) * 1000
    raise SystemExit(f"stats.py: no command {command!r} in {path}")


UNIT_US = {"ns": 0.001, "us": 1.0, "ms": 1000.0, "s": 1e6}


def gbench(path):
    with open(path) as f:
        runs = json.load(f)["benchmarks"]
    lines = []
    for b in runs:
        if b.get("run_type") != "iteration" or b.get("error_occurred"):
            continue
        to_us = UNIT_US[b.get("time_unit", "ns")]
        lines.append((b["run_name"], int(b.get("repetition_index", 0)), b["real_time"] * to_us,
                      b.get("paints", 0), b.get("pixels", 0), b.get("focus", 0),
                      b.get("p99_us", 0), b.get("worst_us", 0)))
    lines.sort(key=lambda l: (l[0], l[1]))
    return [f"{n} {r} {t:.3f} {p:.2f} {px:.0f} {fc:.2f} {p99:.1f} {w:.1f}"
            for n, r, t, p, px, fc, p99, w in lines]


def row(figure, unit, goal, yox, floor, yox_note="", floor_note=""):
    pairs = [(y, f) for y, f in zip(numbers(yox), numbers(floor)) if f > 0]
    g = "-" if goal == "-" else f"<= {goal}x"
    if not pairs:
        return f"| {figure} | n/a | n/a | n/a | 0 | {g} | {'(record)' if goal == '-' else 'n/a'} |"
    ratios = sorted(y / f for y, f in pairs)
    ys, fs = [p[0] for p in pairs], [p[1] for p in pairs]
    median = statistics.median(ratios)
    verdict = "(record)" if goal == "-" else ("met" if median <= float(goal) else "MISSED")
    note = lambda n: f" ({n})" if n else ""
    return (f"| {figure} | {fmt(statistics.median(ys))} {unit}{note(yox_note)} | "
            f"{fmt(statistics.median(fs))} {unit}{note(floor_note)} | "
            f"{median:.2f}x [{ratios[0]:.2f}-{ratios[-1]:.2f}] | {len(ratios)} | {g} | {verdict} |")


def main(argv):
    if len(argv) < 2:
        raise SystemExit(__doc__)
    what, args = argv[1], argv[2:]
    if what in ("median", "mean", "max"):
        values = numbers(sys.stdin.read())
        if values:
            f = {"median": statistics.median, "mean": statistics.fmean, "max": max}[what]
            print(f"{f(values):.3f}")
    elif what == "diff":
        for line in sys.stdin:
            a, b = numbers(line)
            print(f"{a - b:.4f}")
    elif what == "hyperfine":
        print(f"{hyperfine(*args):.4f}")
    elif what == "gbench":
        print("\n".join(gbench(*args)))
    elif what == "select":
        path, key, column = args[0], args[1], int(args[2])
        by = float(args[3]) if len(args) > 3 else 1.0
        with open(path) as f:
            for line in f:
                fields = line.split()
                if fields and fields[0] == key:
                    print(f"{float(fields[column - 1]) / by:.4f}")
    elif what == "row":
        print(row(*args))
    else:
        raise SystemExit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
