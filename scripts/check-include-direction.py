#!/usr/bin/env python3
"""Checks that app/'s folders include each other only downwards, in the order app/floors.txt gives.

Each line of app/floors.txt is a floor, the top one first, naming the folders on it. A file may include headers of
its own folder, of a folder on its own floor, and of folders on the floors below. An include of a folder on a floor
above runs back up: it fails the check, unless app/floors-exceptions.txt lists it ("<including file> <folder>"), as
it does for the arrows still to be turned; an exception listed that no longer happens fails the check too, so the
list only shrinks. Two folders of one floor that include each other are a record on the wrong floor: the pair fails
the check.

Every spelling of an include is read: "app/<folder>/...", <app/<folder>/...>, and a path relative to the including
file ("../store/TolvaneStore.h", "sub/Header.h").

    scripts/check-include-direction.py [--root <tree>]

Exits 0 when every include runs down, 1 when one does not (each named on a line), 2 when the tree cannot be read.
"""
import os
import re
import sys

INCLUDE = re.compile(r'\s*#\s*include\s*(?:"([^"]+)"|<([^>]+)>)')


def read_lines(path):
    with open(path, encoding="utf-8") as stream:
        for line in stream:
            line = line.split("#", 1)[0].strip()
            if line:
                yield line


def included_folder(root, app, directory, quoted, angled):
    """The app/ folder an include names, or None for a header outside app/."""
    if angled is not None:
        spelled = angled
    else:
        # A quoted include is looked for beside the including file first, then from the tree's top.
        beside = os.path.normpath(os.path.join(directory, quoted))
        spelled = os.path.relpath(beside, root) if os.path.exists(beside) or quoted.startswith(".") else quoted
    parts = os.path.normpath(spelled).split(os.sep)
    if len(parts) < 3 or parts[0] != "app":
        return None
    return parts[1]


def main(arguments):
    root = os.path.realpath(os.path.join(os.path.dirname(__file__), ".."))
    if arguments[:1] == ["--root"] and len(arguments) == 2:
        root = os.path.realpath(arguments[1])
    elif arguments:
        print("check-include-direction: usage: check-include-direction.py [--root <tree>]", file=sys.stderr)
        return 2
    app = os.path.join(root, "app")
    floors_file = os.path.join(app, "floors.txt")
    if not os.path.isfile(floors_file):
        print(f"check-include-direction: {os.path.relpath(floors_file, root)} is missing", file=sys.stderr)
        return 2
    floor_of = {}
    for level, line in enumerate(read_lines(floors_file)):
        for folder in line.split():
            floor_of[folder] = level
    exceptions_file = os.path.join(app, "floors-exceptions.txt")
    exceptions = set()
    if os.path.isfile(exceptions_file):
        exceptions = {tuple(line.split()) for line in read_lines(exceptions_file)}

    problems, seen = [], set()
    # Where each folder includes another of its own floor: the first file and line, to name a two-way pair by.
    sideways = {}
    for folder in sorted(os.listdir(app)):
        if not os.path.isdir(os.path.join(app, folder)):
            continue
        if folder not in floor_of:
            problems.append(f"  app/{folder}: on no floor of app/floors.txt")
            continue
        for directory, _, names in sorted(os.walk(os.path.join(app, folder))):
            for name in sorted(names):
                if not name.endswith((".h", ".cpp")):
                    continue
                path = os.path.join(directory, name)
                source = os.path.relpath(path, root)
                with open(path, encoding="utf-8", errors="replace") as stream:
                    for number, text in enumerate(stream, 1):
                        match = INCLUDE.match(text)
                        if not match:
                            continue
                        target = included_folder(root, app, directory, match.group(1), match.group(2))
                        if target is None or target == folder:
                            continue
                        if target not in floor_of:
                            problems.append(f"  {source}:{number}: includes app/{target}, on no floor")
                        elif floor_of[target] < floor_of[folder]:
                            if (source, target) in exceptions:
                                seen.add((source, target))
                            else:
                                problems.append(f"  {source}:{number}: includes app/{target}, a floor above app/{folder}")
                        elif floor_of[target] == floor_of[folder]:
                            sideways.setdefault((folder, target), f"{source}:{number}")
    for source, target in sorted(exceptions - seen):
        problems.append(f"  app/floors-exceptions.txt: {source} no longer includes app/{target} upwards; remove the line")
    two_way = {frozenset(pair) for pair in sideways if (pair[1], pair[0]) in sideways}
    for pair in sorted(two_way, key=sorted):
        first, second = sorted(pair)
        problems.append(f"  app/{first} and app/{second} include each other ({sideways[(first, second)]}, "
                        f"{sideways[(second, first)]}): one of them holds a record that belongs a floor below")
    if problems:
        print("Includes that run back up app/'s floors:")
        print("\n".join(problems))
        return 1
    print(f"app/ folders: every include runs down ({len(seen)} listed exceptions left).")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
