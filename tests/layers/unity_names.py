#!/usr/bin/env python3
"""Checks that the file-local names of each unity-built library are distinct.

The libraries compile eight source files as one (cmake/Unity.cmake), so a name a file keeps to
itself (in its unnamed namespace, a file-level static, a macro, a namespace alias) is seen by
the files after it in its batch. Two variables or types of one name fail the build, but two
functions of one name with different parameters quietly overload, and a call in one file can
end up in the other's function. Which files share a batch changes as files come and go, so the
rule is: within a library, no two source files define the same file-local name.

usage: unity_names.py SOURCES_LIST   (the build writes unity-sources.txt: a target and its
                                      sources per line, separated by tabs and semicolons)
Exit 1 listing each shared name with its files; 2 when universal-ctags is missing.
"""
import collections
import re
import shutil
import subprocess
import sys

# Kinds of universal-ctags: functions, variables, classes, structs, enums, typedefs and using
# aliases, unions, enumerators, namespace aliases, macros, names brought in by `using`.
KINDS = "fvcsgtueAdN"
UNNAMED = re.compile(r"__anon[0-9a-f]+$")


def file_local_names(sources):
    out = subprocess.run(["ctags", "-f", "-", "--fields=+sKZ", "--c++-kinds=" + KINDS, "--extras=-q",
                          "--language-force=C++"] + sources, capture_output=True, text=True, check=True).stdout
    names = collections.defaultdict(set)
    for line in out.splitlines():
        parts = line.split("\t")
        name, path = parts[0], parts[1]
        if name.startswith("__anon"):
            continue
        fields = parts[3:]
        kind = fields[0] if fields else ""
        scope = next((f[len("scope:"):] for f in fields if f.startswith("scope:")), "")
        file_level = "file:" in fields
        if kind == "macro":
            names[name].add(path)
        elif scope.startswith("namespace:") and UNNAMED.search(scope):
            names[name].add(path)
        elif scope.startswith("enum:") and UNNAMED.search(scope.rsplit("::", 1)[0]):
            names[name].add(path)  # an enumerator of an unscoped enum in an unnamed namespace
        elif file_level and kind in ("function", "variable") and not scope:
            names[name].add(path)  # a static at file level
    return {n: sorted(p) for n, p in names.items() if len(p) > 1}


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    if shutil.which("ctags") is None:
        print("unity_names: universal-ctags is missing (scripts/setup.sh installs it)")
        return 2
    failed = False
    with open(sys.argv[1], encoding="utf-8") as listing:
        for line in listing:
            if not line.strip():
                continue
            target, sources = line.rstrip("\n").split("\t")
            files = [s for s in sources.split(";") if s.endswith(".cpp")]
            for name, paths in sorted(file_local_names(files).items()):
                failed = True
                print(f"{target}: '{name}' is a file-local name of {len(paths)} files: give each its own name")
                for p in paths:
                    print(f"    {p}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
