#!/usr/bin/env python3
"""Runs the benchmark families at several sizes and reports per phase.

    run.py --bin BUILD [--work DIR] [--repeat R] [--limit S] [--timeout S]
           [--csv FILE] --sizes FAMILY=N1,N2,... [FAMILY=...]

For each family, size and format (ctl: token net and ctlcheck's formulas;
ctlk: labelled net and ctlkcheck's), the phase timer (BUILD/bench/phases)
runs R times; the table shows the median of each phase and the largest peak
RSS. Then the program itself runs once: its wall time and peak RSS, and its
printed marking count, node count and formula counts must equal the phase
timer's, and the marking count the closed form of gen.py. Any mismatch
makes the exit status 1; times never do.

Growth: for each phase, the exponent b of time ~ N^b between consecutive
sizes (log ratio), and over all sizes by least squares; phases below 5 ms
are left out as noise. With --limit S, a family stops growing once a size
takes more than S seconds in total.
"""

import argparse
import csv
import math
import os
import re
import signal
import statistics
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
import gen  # noqa: E402

NOISE = 0.005
TIME = "/usr/bin/time"
FACTS = ("markings", "maxNodes", "peakKB")


def wait_run(cmd, timeout):
    """Runs cmd; returns (stdout text, wall seconds, peak RSS KB, status);
    status None when the run was stopped at the timeout. The peak comes from
    GNU time when it is there: a child forked from this interpreter would
    count the interpreter's own pages in its peak."""
    timed = os.path.exists(TIME)
    with tempfile.TemporaryFile() as out, \
            tempfile.NamedTemporaryFile("r") as peak:
        if timed:
            cmd = [TIME, "-f", "%M", "-o", peak.name] + cmd
        start = time.monotonic()
        proc = subprocess.Popen(cmd, stdout=out, stderr=subprocess.DEVNULL,
                                stdin=subprocess.DEVNULL,
                                start_new_session=True)
        try:
            proc.wait(timeout)
            status = proc.returncode
        except subprocess.TimeoutExpired:
            os.killpg(proc.pid, signal.SIGKILL)
            proc.wait()
            status = None
        wall = time.monotonic() - start
        rss = 0
        if timed and status is not None:
            lines = peak.read().split()
            rss = int(lines[-1]) if lines else 0
        out.seek(0)
        return out.read().decode(), wall, rss, status


def parse_phases(text):
    phases, facts = {}, {}
    for line in text.splitlines():
        key, _, value = line.partition(",")
        if key in FACTS or key.startswith("result"):
            facts[key] = value
        else:
            phases[key] = float(value)
    return phases, facts


def program_facts(text):
    """What a checker's report states, in the phase timer's terms."""
    facts = {}
    m = re.search(r"the number of markings = (\S+)", text)
    if m:
        facts["markings"] = m.group(1)
    m = re.search(r"max OBDD = (\d+)", text)
    if m:
        facts["maxNodes"] = m.group(1)
    for j in range(1, 4):
        m = re.search(r"satifying CTLK?%d = (\S+)\n(All|Some)[^\n]*(TRUE|"
                      r"FALSE)" % j, text)
        if m:
            tag = (" all" if m.group(2) == "All" else
                   " initial" if m.group(3) == "TRUE" else "")
            facts["result%d" % j] = m.group(1) + tag
        elif re.search(r"No marking satisfies CTLK?%d " % j, text):
            facts["result%d" % j] = "none"
    return facts


def exponent(points):
    """Least-squares slope of log t over log N, points above the noise."""
    pts = [(math.log(n), math.log(t)) for n, t in points if t >= NOISE]
    if len(pts) < 2:
        return None
    mx = sum(x for x, _ in pts) / len(pts)
    my = sum(y for _, y in pts) / len(pts)
    sxx = sum((x - mx) ** 2 for x, _ in pts)
    if sxx == 0:
        return None
    return sum((x - mx) * (y - my) for x, y in pts) / sxx


def fmt(t):
    if t is None:
        return "-"
    if t < 10:
        return "%.3f" % t
    return "%.1f" % t


def main():
    ap = argparse.ArgumentParser(description=__doc__,
                                 formatter_class=argparse.RawTextHelpFormatter)
    ap.add_argument("--bin", required=True)
    ap.add_argument("--work", default=os.path.join(tempfile.gettempdir(),
                                                   "petri-bench"))
    ap.add_argument("--repeat", type=int, default=3)
    ap.add_argument("--limit", type=float, default=None)
    ap.add_argument("--timeout", type=float, default=600)
    ap.add_argument("--csv")
    ap.add_argument("--formats", default="ctl,ctlk")
    ap.add_argument("--sizes", nargs="+", required=True)
    args = ap.parse_args()

    phases_bin = os.path.join(args.bin, "bench", "phases")
    programs = {"ctl": os.path.join(args.bin, "ctl", "ctlcheck"),
                "ctlk": os.path.join(args.bin, "ctlk", "ctlkcheck")}
    formats = args.formats.split(",")
    failures = []
    rows = []

    for spec in args.sizes:
        family, _, sizes = spec.partition("=")
        sizes = [int(n) for n in sizes.split(",")]
        for kind in formats:
            print("\n### %s, %s (%s)\n" % (family, kind,
                                          os.path.basename(programs[kind])))
            head = None
            series = {}
            for n in sizes:
                gen.main(["gen.py", family, str(n), args.work])
                path = os.path.join(args.work, "%s-%d.%s.net" % (family, n,
                                                                kind))
                expect = gen.g_text(gen.expected(family, n))
                runs, facts, peak = [], None, 0
                for _ in range(args.repeat):
                    text, _, rss, status = wait_run(
                        [phases_bin, kind, path], args.timeout)
                    if status != 0:
                        if status is not None:      # a crash, not a limit
                            failures.append("%s-%d.%s: exit status %d" % (
                                family, n, kind, status))
                        partial, _ = parse_phases(text)
                        print("| %d | %s | stopped after %g s |" % (
                            n, " | ".join("%s %s" % (p, fmt(t))
                                          for p, t in partial.items()),
                            args.timeout))
                        break
                    phases, facts = parse_phases(text)
                    runs.append(phases)
                    peak = max(peak, rss)
                if len(runs) < args.repeat:
                    break
                names = list(runs[0])
                med = {p: statistics.median(r[p] for r in runs)
                       for p in names}
                total = sum(med.values())
                text, wall, rss, status = wait_run([programs[kind], path],
                                                   args.timeout)
                said = program_facts(text) if status == 0 else {}
                checks = {k: v for k, v in facts.items()
                          if k != "peakKB"}
                wrong = [k for k in checks if said.get(k) != checks[k]]
                if facts.get("markings") != expect:
                    wrong.append("closed form %s" % expect)
                if wrong:
                    failures.append("%s-%d.%s: %s" % (family, n, kind,
                                                      ", ".join(wrong)))
                if head is None:
                    head = names
                    print("| N | " + " | ".join(names) +
                          " | total | program s | peak MB | markings |")
                    print("|" + "---|" * (len(names) + 5))
                print("| %d | %s | %s | %s | %.1f | %s%s |" % (
                    n, " | ".join(fmt(med[p]) for p in names), fmt(total),
                    fmt(wall), max(peak, rss) / 1024.0,
                    facts.get("markings"), " MISMATCH" if wrong else ""))
                sys.stdout.flush()
                for p in names + ["total"]:
                    series.setdefault(p, []).append(
                        (n, total if p == "total" else med[p]))
                rows.append(dict(family=family, format=kind, n=n,
                                 total=total, program=wall,
                                 peak_kb=max(peak, rss),
                                 markings=facts.get("markings"),
                                 max_nodes=facts.get("maxNodes"),
                                 **{p: med[p] for p in names}))
                if args.limit is not None and total > args.limit:
                    break
            if head and len(series.get("total", [])) > 1:
                print("\ngrowth exponent b (time ~ N^b):\n")
                print("| phase | " + " | ".join(
                    "%d->%d" % (a[0], b[0])
                    for a, b in zip(series["total"], series["total"][1:])) +
                    " | fit |")
                print("|" + "---|" * (len(series["total"]) + 1))
                for p in head + ["total"]:
                    pts = series[p]
                    steps = []
                    for (n1, t1), (n2, t2) in zip(pts, pts[1:]):
                        if t1 >= NOISE and t2 >= NOISE:
                            steps.append("%.2f" % (math.log(t2 / t1) /
                                                   math.log(n2 / n1)))
                        else:
                            steps.append("-")
                    b = exponent(pts)
                    print("| %s | %s | %s |" % (
                        p, " | ".join(steps),
                        "-" if b is None else "%.2f" % b))
            sys.stdout.flush()

    if args.csv and rows:
        keys = []
        for r in rows:
            keys += [k for k in r if k not in keys]
        with open(args.csv, "w", newline="") as f:
            w = csv.DictWriter(f, fieldnames=keys)
            w.writeheader()
            w.writerows(rows)
    for f in failures:
        print("MISMATCH " + f, file=sys.stderr)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
