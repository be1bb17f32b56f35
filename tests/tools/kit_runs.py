#!/usr/bin/env python3
"""Checks the build's runs of the data kit against the kit and its sources.

The build writes the kit's files in runs of their own (tools/CMakeLists.txt), each run again when
a source it read last time has changed: the kit names what it read in a depfile beside the run's
stamp. This holds that
- every file and folder the kit writes (`qv-kit --list`) is in exactly one run, and every name of
  a run is one the kit writes;
- every source under data/ is named by some run's depfile, but the folders' READMEs and the files
  only the tests read, so that no edit of a source leaves a file of the kit as it was;
- each message script is a source of the MESSAGE.QVL run alone, so that editing a sentence
  rewrites that file and no other.

usage: kit_runs.py QV_KIT DATA_DIR RUNS_DIR   (RUNS_DIR: groups.txt, and NAME.d of each run)
Exit 1 listing what does not hold.
"""
import os
import re
import subprocess
import sys

# Sources the tests read and the kit does not.
TEST_ONLY = {"help/screens.tsv"}


def depfile_sources(path):
    """The prerequisites of a make rule written by the kit."""
    with open(path, encoding="utf-8") as f:
        text = f.read().replace("\\\n", " ")
    _, _, after = text.partition(": ")
    # A space escaped with a backslash is part of a path.
    return {p.replace("\\ ", " ").replace("\\#", "#").replace("$$", "$")
            for p in re.split(r"(?<!\\) +", after.strip()) if p}


def main(kit, data, runs):
    problems = []
    listed = subprocess.run([kit, "--list"], check=True, capture_output=True, text=True).stdout.split()
    with open(os.path.join(runs, "groups.txt"), encoding="utf-8") as f:
        groups = [line.strip().split(",") for line in f if line.strip()]
    counts = {}
    for group in groups:
        for name in group:
            counts[name] = counts.get(name, 0) + 1
    for name in listed:
        if counts.get(name, 0) != 1:
            problems.append(f"{name}: in {counts.get(name, 0)} runs of the build, not one")
    for name in sorted(set(counts) - set(listed)):
        problems.append(f"{name}: a run of the build names it, but the kit does not write it")

    data = os.path.realpath(data)
    sources_of = {}
    for group in groups:
        depfile = os.path.join(runs, group[0] + ".d")
        if not os.path.exists(depfile):
            problems.append(f"{group[0]}: no depfile {depfile}: was the kit run?")
            continue
        sources_of[group[0]] = {os.path.realpath(p) for p in depfile_sources(depfile)}
    named = set().union(*sources_of.values()) if sources_of else set()
    for folder, _, files in os.walk(data):
        for file in files:
            path = os.path.join(folder, file)
            relative = os.path.relpath(path, data)
            if file == "README.md" or relative in TEST_ONLY:
                continue
            if path not in named:
                problems.append(f"data/{relative}: no run of the kit names it as a source")

    scripts = sorted(os.path.join(data, "messages", f) for f in os.listdir(os.path.join(data, "messages"))
                     if f.endswith(".msg"))
    for script in scripts:
        readers = sorted(first for first, sources in sources_of.items() if script in sources)
        if readers != ["MESSAGE.QVL"]:
            problems.append(f"data/messages/{os.path.basename(script)}: a source of {readers}, "
                            "not of MESSAGE.QVL alone")
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    if len(sys.argv) != 4:
        print("usage: kit_runs.py QV_KIT DATA_DIR RUNS_DIR", file=sys.stderr)
        sys.exit(2)
    sys.exit(main(*sys.argv[1:]))
