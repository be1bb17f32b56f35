#!/usr/bin/env python3
"""Prints the README's table of benchmarks from the rows of bench/table.txt and the JSON that the
benchmark programs wrote (one file per program, named PROGRAM.json, in the folder given). Each
row whose ratio misses its goal, or whose benchmark gave no figure, is named on standard error,
and then alone the exit status is 1."""
import json
import os
import sys


def read_rows(path):
    rows = []
    with open(path, encoding="utf-8") as table:
        for number, line in enumerate(table, 1):
            line = line.strip()
            if not line or line.startswith("#"):
                continue
            fields = [f.strip() for f in line.split("|")]
            if len(fields) != 6:
                sys.exit(f"{path}:{number}: a row has six fields separated by '|'")
            program, benchmark, figure, ratio, goal, what = fields
            counter, _, unit = figure.partition(" ")
            op, _, limit = goal.partition(" ")
            if (ratio == "-") != (goal == "-") or (goal != "-" and op not in ("<=", ">=")):
                sys.exit(f"{path}:{number}: the goal is '<= X' or '>= X', or '-' with a ratio '-'")
            rows.append(dict(program=program, benchmark=benchmark, counter=counter, unit=unit,
                             ratio=ratio, op=op, limit=float(limit) if goal != "-" else 0.0, what=what))
    return rows


def medians(folder, program):
    """The median aggregate of every benchmark of one program's run, by name."""
    path = os.path.join(folder, program + ".json")
    if not os.path.exists(path):
        return {}
    with open(path, encoding="utf-8") as f:
        try:
            report = json.load(f)
        except json.JSONDecodeError:
            return {}  # the program stopped before it wrote its report
    found = {}
    for b in report.get("benchmarks", []):
        if b.get("run_type") == "aggregate" and b.get("aggregate_name") == "median":
            found[b["run_name"]] = b
        elif b.get("run_type") == "iteration" and b["run_name"] not in found:
            found[b["run_name"]] = b  # a single repetition has no aggregates
    return found


def number(value):
    """Three significant digits, as the README shows figures."""
    if value >= 100:
        return f"{value:.0f}"
    if value >= 10:
        return f"{value:.1f}"
    if value >= 1:
        return f"{value:.2f}"
    return f"{value:.3g}"


def main():
    table, folder = sys.argv[1], sys.argv[2]
    rows = read_rows(table)
    runs = {}
    missed = []
    print("| Benchmark | What | Figure | Ratio | Goal |")
    print("|---|---|---|---|---|")
    for row in rows:
        if row["program"] not in runs:
            runs[row["program"]] = medians(folder, row["program"])
        run = runs[row["program"]].get(row["benchmark"])
        if run is None or run.get("error_occurred"):
            print(f"| `{row['benchmark']}` | {row['what']} | no figure | | (missed) |")
            missed.append(f"{row['benchmark']}: no figure" + (f" ({run.get('error_message', '')})" if run else ""))
            continue
        if row["counter"] == "time":
            figure = run["real_time"]
            if run.get("time_unit", "ns") != row["unit"]:
                scale = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}
                figure = figure * scale[run.get("time_unit", "ns")] / scale[row["unit"]]
        else:
            figure = run.get(row["counter"])
        if figure is not None and row["ratio"] == "-":
            print(f"| `{row['benchmark']}` | {row['what']} | {number(figure)} {row['unit']} | | |")
            continue
        ratio = run.get(row["ratio"])
        if figure is None or ratio is None:
            print(f"| `{row['benchmark']}` | {row['what']} | no figure | | (missed) |")
            missed.append(f"{row['benchmark']}: no figure")
            continue
        met = ratio <= row["limit"] if row["op"] == "<=" else ratio >= row["limit"]
        goal = ("≤ " if row["op"] == "<=" else "≥ ") + f"{row['limit']:g}"
        if not met:
            missed.append(f"{row['benchmark']}: {row['ratio']} {ratio:.2f}, goal {goal}")
        print(f"| `{row['benchmark']}` | {row['what']} | {number(figure)} {row['unit']} | "
              f"{row['ratio']} {ratio:.2f} | {goal}{'' if met else ' (missed)'} |")
    for line in missed:
        print(f"missed {line}", file=sys.stderr)
    return 1 if missed else 0


if __name__ == "__main__":
    sys.exit(main())
