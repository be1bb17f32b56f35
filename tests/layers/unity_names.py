#!/usr/bin/env python3
"""Checks that the plain file-local names of each unity-built library are distinct.

The libraries compile sixteen source files as one (cmake/Unity.cmake), so a name a file keeps to
itself (in its unnamed namespace, a file-level static, a macro, a namespace alias) is seen by
the files after it in its batch. Two variables or types of one name fail the build, but two
functions of one name with different parameters quietly overload, and a call in one file can
end up in the other's function. Which files share a batch changes as files come and go, so the
rule is: within a library, no two source files define the same plain file-local name. A name
that files share goes into each file's own `namespace { namespace QV_UNITY_ID {`, which the
build names anew for each file of a batch (cmake/Unity.cmake); ctags sees those names in the
scope `...::__anonN::QV_UNITY_ID`, which is not checked.

A `using namespace` outside any function (at file or namespace level, in an unnamed namespace
too) reaches the files after it in the same way, so a source file keeps it inside the
functions that need it; the `...::literals` namespaces alone may stand at file level.

usage: unity_names.py SOURCES_LIST   (the build writes unity-sources.txt: a target and its
                                      sources per line, separated by tabs and semicolons)
Exit 1 listing each shared name with its files and each file-level `using namespace` with its
file and line; 2 when universal-ctags is missing.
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
# What a file may bring in at file level: user-defined literals only.
LITERALS = re.compile(r"(^|::|_)literals$")
TOKENS = re.compile(r'//[^\n]*|/\*.*?\*/|R"([^(\s]*)\(.*?\)\1"|"(?:\\.|[^"\\\n])*"|'
                    r"(?<![0-9A-Za-z_])(?:u8|[uUL])?'(?:\\.|[^'\\\n])*'|^[ \t]*#[^\n]*(?:\\\n[^\n]*)*", re.S | re.M)
USING = re.compile(r"\busing\s+namespace\s+([A-Za-z_][A-Za-z0-9_:]*)\s*;")


def scope_of(fields):
    return next((f[len("scope:"):] for f in fields if f.startswith("scope:")), "")


def file_local_names(sources):
    out = subprocess.run(["ctags", "-f", "-", "--fields=+sKZ", "--fields-C++=+{properties}",
                          "--c++-kinds=" + KINDS, "--extras=-q", "--language-force=C++"] + sources,
                         capture_output=True, text=True, check=True).stdout
    names = collections.defaultdict(set)
    tags = [line.split("\t") for line in out.splitlines()]
    # The enum classes: their enumerators are reached only through the enum's name.
    scoped = {(parts[1], scope_of(parts[3:])[len("namespace:"):] + "::" + parts[0]) for parts in tags
              if "properties:scopedenum" in parts[3:] and scope_of(parts[3:]).startswith("namespace:")}
    for parts in tags:
        name, path = parts[0], parts[1]
        if name.startswith("__anon"):
            continue
        fields = parts[3:]
        kind = fields[0] if fields else ""
        scope = scope_of(fields)
        file_level = "file:" in fields
        if kind == "macro":
            names[name].add(path)
        elif scope.startswith("namespace:") and UNNAMED.search(scope):
            names[name].add(path)
        elif (scope.startswith("enum:") and UNNAMED.search(scope.rsplit("::", 1)[0]) and
              (path, scope[len("enum:"):]) not in scoped):
            names[name].add(path)  # an enumerator of an unscoped enum in an unnamed namespace
        elif file_level and kind in ("function", "variable") and not scope:
            names[name].add(path)  # a static at file level
    return {n: sorted(p) for n, p in names.items() if len(p) > 1}


def code_only(text):
    """The text with comments, literals and preprocessor lines blanked (line breaks kept)."""
    return TOKENS.sub(lambda m: re.sub(r"[^\n]", " ", m.group(0)), text)


def file_level_usings(path):
    """(line, namespace) of each `using namespace` that no function or class body encloses."""
    with open(path, encoding="utf-8") as source:
        code = code_only(source.read())
    found = []
    scopes = []  # one entry per open brace: True when it opens a namespace (or extern "C")
    statement = 0  # where the text before the next brace or `;` at this level starts
    for m in re.finditer(r"[{};]|\busing\s+namespace\b", code):
        if m.group(0) == "{":
            head = code[statement:m.start()]
            scopes.append(bool(re.search(r"\bnamespace\b[^=()]*$|\bextern\s*$", head)))
            statement = m.end()
        elif m.group(0) == "}":
            if scopes:
                scopes.pop()
            statement = m.end()
        elif m.group(0) == ";":
            statement = m.end()
        elif all(scopes):
            using = USING.match(code, m.start())
            if using and not LITERALS.search(using.group(1)):
                found.append((code.count("\n", 0, m.start()) + 1, using.group(1)))
    return found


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
            for path in files:
                for line_number, namespace in file_level_usings(path):
                    failed = True
                    print(f"{target}: {path}:{line_number}: 'using namespace {namespace};' outside a function "
                          "reaches the other files of its unity batch: put it in the functions that need it")
            for name, paths in sorted(file_local_names(files).items()):
                failed = True
                print(f"{target}: '{name}' is a file-local name of {len(paths)} files: give each its own name, "
                      "or keep it in the file's `namespace QV_UNITY_ID` (cmake/Unity.cmake)")
                for p in paths:
                    print(f"    {p}")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
