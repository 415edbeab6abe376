#!/usr/bin/env python3
"""Fails when an #include in src/ crosses the layering the wrong way.

The layering is the table of KELM_DEPS_<subsystem> rows in src/CMakeLists.txt (the same table the
build links by). A file in src/<sub>/ may include its own subsystem and the subsystems its row
names, and what those name in turn; never a window (any "<x>/ui/..." header). src/app/ is the
composition root and may include every subsystem's core. The windows (src/<sub>/ui/) and the
program's main() sit on top and may include anything. Both include forms count ("..." and <...>),
relative paths ("../app/client.h") are resolved from the including file, and no core file may
include a QtWidgets header (<QtWidgets/...>): the core never links QtWidgets, but Qt's include
folder would let such a header compile.

    scripts/check-includes.py SRC_DIR [--table CMAKELISTS]
"""
import argparse
import pathlib
import re
import sys

ROW = re.compile(r"^\s*set\(KELM_DEPS_(\w+)\b([^)]*)\)", re.M)
INCLUDE = re.compile(r'^\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>)', re.M)


def read_table(cmakelists):
    text = pathlib.Path(cmakelists).read_text(encoding="utf-8")
    text = re.sub(r"#.*", "", text)
    table = {name: deps.replace("\"", " ").split() for name, deps in ROW.findall(text)}
    if not table:
        sys.exit(f"{cmakelists}: no KELM_DEPS_ rows found")
    return table


def allowed_for(sub, table):
    """The subsystem itself and everything its row reaches."""
    seen = {sub}
    todo = list(table.get(sub, table.get("DEFAULT", [])))
    while todo:
        dep = todo.pop()
        if dep not in seen:
            seen.add(dep)
            todo.extend(table.get(dep, table.get("DEFAULT", [])))
    return seen


def check(src, table):
    src = pathlib.Path(src)
    subsystems = ({p.name for p in src.iterdir() if p.is_dir()} | set(table) | {"app"}) - {"DEFAULT"}
    faults = []
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".h", ".cpp") or not path.is_file():
            continue
        rel = path.relative_to(src)
        sub = rel.parts[0]
        if len(rel.parts) < 2 or "ui" in rel.parts[1:-1] or rel.as_posix() == "app/main.cpp":
            continue  # the windows and the program's main() may include anything
        allowed = subsystems if sub == "app" else allowed_for(sub, table)
        text = path.read_text(encoding="utf-8", errors="replace")
        for match in INCLUDE.finditer(text):
            target = match.group(1) or match.group(2)
            line = text.count("\n", 0, match.start()) + 1
            where = f"src/{rel.as_posix()}:{line}"
            if target == "QtWidgets" or target.startswith("QtWidgets/"):
                faults.append(f"{where}: {sub} is core and may not include the widget header {target}")
                continue
            if target.startswith("."):
                resolved = (path.parent / target).resolve()
                try:
                    target = resolved.relative_to(src.resolve()).as_posix()
                except ValueError:
                    continue  # outside src/: not ours to judge
            parts = target.split("/")
            if len(parts) < 2 or parts[0] not in subsystems:
                continue
            if "ui" in parts[1:-1]:
                faults.append(f"{where}: {sub} is core and may not include the window header {target}")
            elif parts[0] not in allowed:
                may = ", ".join(sorted(allowed - {sub})) or "nothing"
                faults.append(f"{where}: {sub} may not include {target} ({sub} may use: {may})")
    return faults


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("src", help="the src/ folder")
    parser.add_argument("--table", help="the CMakeLists.txt with the table (default: SRC/CMakeLists.txt)")
    args = parser.parse_args()
    table = read_table(args.table or pathlib.Path(args.src) / "CMakeLists.txt")
    faults = check(args.src, table)
    for fault in faults:
        print(fault)
    if faults:
        print(f"{len(faults)} include(s) cross the layering; see the table in src/CMakeLists.txt")
        return 1
    print("includes follow the layering")
    return 0


if __name__ == "__main__":
    sys.exit(main())
