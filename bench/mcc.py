#!/usr/bin/env python3
"""Times the phases of every file of the shared contest corpus.

    mcc.py --bin BUILD --corpus DIR [--models REGEX] [--limit S] [--jobs J]
           [--csv FILE]

Runs the phase timer (BUILD/bench/phases ctl FILE) on each file of the
corpus's manifest.json, stopped after S seconds (default 60), J files at a
time (default 3), and prints a table per model: the files that finished,
the median and largest reachability time, the median and largest time of a
formula, and the largest peak RSS. A run stopped at the limit still gives
the phases it finished. The counts and verdicts are not checked here:
../shared/bench/mcc_run.py does that with the checker itself. With --csv,
one row per file and phase ("file,phase,seconds"; a stopped run adds the
row "stopped,<limit>").
"""

import argparse
import csv
import json
import os
import re
import signal
import statistics
import subprocess
import sys
import tempfile
import time
from concurrent.futures import ThreadPoolExecutor

TIME = "/usr/bin/time"


def run(phases, path, limit):
    """The rows of one run ({phase: seconds}), the peak RSS in KB (0 when
    unknown) and whether it finished."""
    cmd = [phases, "ctl", path]
    with tempfile.NamedTemporaryFile("r") as peak:
        timed = os.path.exists(TIME)
        if timed:
            cmd = [TIME, "-f", "%M", "-o", peak.name] + cmd
        proc = subprocess.Popen(cmd, stdout=subprocess.PIPE,
                                stderr=subprocess.DEVNULL,
                                stdin=subprocess.DEVNULL,
                                start_new_session=True)
        try:
            out, _ = proc.communicate(timeout=limit)
            finished = proc.returncode == 0
        except subprocess.TimeoutExpired:
            os.killpg(proc.pid, signal.SIGKILL)
            out, _ = proc.communicate()
            finished = False
        kb = 0
        if timed and finished:
            text = peak.read().strip().splitlines()
            kb = int(text[-1]) if text and text[-1].isdigit() else 0
    rows = {}
    for line in out.decode(errors="replace").splitlines():
        name, _, value = line.partition(",")
        try:
            rows[name] = float(value)
        except ValueError:
            pass
    return rows, kb, finished


PHASES = ("start", "read", "order", "variables", "reachability", "count")


def elapsed(rows):
    """The seconds of the phases of one run (not its counts)."""
    return sum(v for k, v in rows.items()
               if k in PHASES or k.startswith("formula"))


def fmt(x):
    return "-" if x is None else ("%.3f" % x if x < 10 else "%.1f" % x)


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    ap.add_argument("--bin", required=True, help="build folder")
    ap.add_argument("--corpus", required=True)
    ap.add_argument("--models", default="")
    ap.add_argument("--limit", type=float, default=60)
    ap.add_argument("--jobs", type=int, default=3)
    ap.add_argument("--csv")
    a = ap.parse_args()
    phases = os.path.abspath(os.path.join(a.bin, "bench", "phases"))
    with open(os.path.join(a.corpus, "manifest.json")) as f:
        files = [e for e in json.load(f) if re.search(a.models, e["model"])]

    def one(entry):
        path = os.path.join(a.corpus, entry["file"])
        return entry, run(phases, path, a.limit)

    results = []
    with ThreadPoolExecutor(max(1, a.jobs)) as pool:
        for entry, (rows, kb, finished) in pool.map(one, files):
            results.append((entry, rows, kb, finished))
            print("%-55s %s" % (entry["file"],
                                "%.1f s" % elapsed(rows)
                                if finished else "stopped"),
                  file=sys.stderr, flush=True)

    if a.csv:
        with open(a.csv, "w", newline="") as f:
            w = csv.writer(f)
            for entry, rows, kb, finished in results:
                for name, value in rows.items():
                    w.writerow([entry["file"], name, value])
                if not finished:
                    w.writerow([entry["file"], "stopped", a.limit])

    print("| model | files | finished | reach s (median / max) | "
          "formula s (median / max) | peak MB |")
    print("|---|---|---|---|---|---|")
    models = []
    for entry, _, _, _ in results:
        if entry["model"] not in models:
            models.append(entry["model"])
    for model in models:
        mine = [r for r in results if r[0]["model"] == model]
        reach = [r[1]["reachability"] for r in mine
                 if "reachability" in r[1]]
        formulas = [v for r in mine for k, v in r[1].items()
                    if k.startswith("formula")]
        peaks = [r[2] for r in mine if r[2]]
        print("| %s | %d | %d | %s / %s | %s / %s | %s |" % (
            model, len(mine), sum(r[3] for r in mine),
            fmt(statistics.median(reach) if reach else None),
            fmt(max(reach) if reach else None),
            fmt(statistics.median(formulas) if formulas else None),
            fmt(max(formulas) if formulas else None),
            "%.0f" % (max(peaks) / 1024) if peaks else "-"))


if __name__ == "__main__":
    main()
