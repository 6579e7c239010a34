#!/usr/bin/env python3
"""The table bench/compare prints: Google Benchmark JSON outputs of two
sides, several rounds each, as one line per benchmark and measure.

  compare_table.py [--counter=NAME]... -- this=FILE earlier=FILE ...

A measure is cpu_time, real_time (for reading beside it), every counter
whose name holds "cpu", and the counters named. Each side's figure is the
median of its runs, with the fastest (the lowest) beside it; a benchmark
that runs several times in one process (alternating sizes) gives a run
each time. The ratio is this / earlier.
"""
import json
import statistics
import sys

# Keys of a benchmark's entry that are not user counters.
NOT_COUNTERS = {
    "name", "family_index", "per_family_instance_index", "run_name", "run_type",
    "repetitions", "repetition_index", "threads", "iterations", "real_time",
    "cpu_time", "time_unit", "label", "error_occurred", "error_message",
    "aggregate_name", "aggregate_unit",
}


def measures(entry, named):
    unit = entry.get("time_unit", "ns")
    out = {f"cpu_time ({unit})": entry["cpu_time"], f"real_time ({unit})": entry["real_time"]}
    for key, value in entry.items():
        if key in NOT_COUNTERS or not isinstance(value, (int, float)):
            continue
        if "cpu" in key or key in named:
            out[key] = value
    return out


def read(files, named):
    """{side: {benchmark: {measure: [values]}}}, the benchmarks in first-seen order."""
    sides, order, failed = {}, [], []
    for side, path in files:
        with open(path) as f:
            doc = json.load(f)
        for entry in doc.get("benchmarks", []):
            if entry.get("run_type", "iteration") != "iteration":
                continue
            name = entry["name"]
            if entry.get("error_occurred"):
                failed.append(f"{side} {name}: {entry.get('error_message', '')}")
                continue
            if name not in order:
                order.append(name)
            runs = sides.setdefault(side, {}).setdefault(name, {})
            for measure, value in measures(entry, named).items():
                runs.setdefault(measure, []).append(value)
    return sides, order, failed


def figure(x):
    return f"{x:.4g}" if abs(x) < 1000 else f"{x:.0f}"


def ratio(a, b):
    return f"{a / b:.2f}" if b else "-"


def main(argv):
    named = {a.split("=", 1)[1] for a in argv if a.startswith("--counter=")}
    files = [tuple(a.split("=", 1)) for a in argv[argv.index("--") + 1:]] if "--" in argv else []
    sides, order, failed = read(files, named)
    this, earlier = sides.get("this", {}), sides.get("earlier", {})
    rows = [("benchmark", "measure", "this", "earlier", "ratio", "this_fastest", "earlier_fastest", "ratio_fastest")]
    only = []
    for name in order:
        if name not in this or name not in earlier:
            only.append(f"{name}: only {'this' if name in this else 'earlier'} ran it")
            continue
        for measure, ours in this[name].items():
            theirs = earlier[name].get(measure)
            if not theirs:
                continue
            a, b = statistics.median(ours), statistics.median(theirs)
            fa, fb = min(ours), min(theirs)
            rows.append((name, measure, figure(a), figure(b), ratio(a, b), figure(fa), figure(fb), ratio(fa, fb)))
    widths = [max(len(r[i]) for r in rows) for i in range(len(rows[0]))]
    for r in rows:
        print("  ".join(c.ljust(w) for c, w in zip(r, widths)).rstrip())
    for line in only + failed:
        print(line)
    return 1 if failed or len(rows) == 1 else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
