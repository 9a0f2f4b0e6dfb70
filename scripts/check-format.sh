#!/usr/bin/env bash
# Checks that every C, C++ and header file of the tree is formatted as .clang-format says (Debian's
# clang-format), that app/'s folders include each other only downwards (app/floors.txt), and lints the QML
# modules of app/qml with qmllint, failing on a warning about one of the project's own files. Exits non-zero
# when anything fails and names what did.
#
#   scripts/check-format.sh [--root <tree>] [--build <build dir>] [--no-qml]
#
# --root checks another tree laid out like this one (the default is this repository); --build names the build
# tree whose qml folder holds the built modules (default <root>/build); --no-qml checks the C and C++ files only.
set -uo pipefail

root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build=""
lint_qml=1
while [ $# -gt 0 ]; do
    case "$1" in
    --root) root="$(cd "$2" && pwd)"; shift 2 ;;
    --build) build="$2"; shift 2 ;;
    --no-qml) lint_qml=0; shift ;;
    *) echo "check-format: unknown argument $1" >&2; exit 2 ;;
    esac
done
[ -n "$build" ] || build="$root/build"

clang_format=$(command -v clang-format || true)
qmllint=$(command -v qmllint6 || true)
[ -n "$qmllint" ] || [ ! -x /usr/lib/qt6/bin/qmllint ] || qmllint=/usr/lib/qt6/bin/qmllint
if [ -z "$clang_format" ]; then
    echo "check-format: clang-format is not installed (scripts/install-deps.sh installs it)" >&2
    exit 2
fi

status=0
cd "$root" || exit 2

# The files of the tree: git's list where the tree is a repository (so build trees are never looked at),
# else every file under the source folders.
sources() {
    if git -C "$root" rev-parse --is-inside-work-tree > /dev/null 2>&1; then
        git -C "$root" ls-files --cached --others --exclude-standard -- "$@"
    else
        local patterns=()
        for pattern in "$@"; do patterns+=(-o -name "${pattern##*/}"); done
        find core app emu tests bench fuzz \( -false "${patterns[@]}" \) -type f 2> /dev/null | sort
    fi
}

# The files are checked in batches of 64, the batches in parallel: starting clang-format takes longer than
# checking a file. A file clang-format would change is named on one line, read off its report; a batch that
# fails without naming a file (a file it could not read) is checked again file by file.
check_batch() {
    local report names
    report=$("$clang_format" --style=file --dry-run --Werror "$@" 2>&1 > /dev/null) && return 0
    names=$(printf '%s\n' "$report" | sed -n 's/^\(.*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' | sort -u)
    if [ -n "$names" ]; then
        printf '%s\n' "$names"
        return 0
    fi
    local file
    for file in "$@"; do
        "$clang_format" --style=file --dry-run --Werror "$file" > /dev/null 2>&1 || echo "$file"
    done
}
export -f check_batch
export clang_format
mapfile -t unformatted < <(sources '*.c' '*.cpp' '*.h' | while IFS= read -r file; do [ -f "$file" ] && printf '%s\0' "$file"; done |
    xargs -0 -r -n 64 -P "$(nproc)" bash -c 'check_batch "$@"' check_batch | sort -u)
if [ ${#unformatted[@]} -ne 0 ]; then
    echo "Not formatted as .clang-format says (fix with: clang-format -i <file>):"
    printf '  %s\n' "${unformatted[@]}"
    status=1
else
    echo "C and C++ files: formatted."
fi

# app/'s folders include each other downwards only (app/floors.txt).
python3 "$(dirname "${BASH_SOURCE[0]}")/check-include-direction.py" --root "$root" || status=1

if [ "$lint_qml" -eq 1 ]; then
    if [ -z "$qmllint" ]; then
        echo "check-format: qmllint is not installed (qt6-declarative-dev-tools)" >&2
        exit 2
    fi
    if [ ! -d "$build/qml" ]; then
        echo "check-format: no built QML modules in $build/qml; build the tree first" >&2
        exit 2
    fi
    report=$(mktemp)
    mapfile -t qml_files < <(sources 'app/qml/*.qml')
    if [ ${#qml_files[@]} -ne 0 ]; then
        "$qmllint" -I "$build/qml" --deferred-property-id disable --json "$report" "${qml_files[@]}" > /dev/null 2>&1
        # Only warnings about the project's own files count; notes (the "info" level) do not.
        if ! python3 - "$report" "$root" << 'PYTHON'
import json, os, sys
report, root = sys.argv[1], sys.argv[2]
with open(report) as stream:
    files = json.load(stream).get("files", [])
found = 0
for entry in files:
    name = os.path.realpath(entry.get("filename", ""))
    if not name.startswith(root + os.sep):
        continue
    # A module the application registers from C++ when it starts is unknown to the linter; a file that says so
    # with "qmllint disable import" is not held to it (qmllint reports a failed import on no line, where its own
    # directives do not reach).
    with open(name, encoding="utf-8") as source:
        imports_registered_at_start = "qmllint disable import" in source.read()
    for warning in entry.get("warnings", []):
        if warning.get("type") != "warning":
            continue
        if (imports_registered_at_start and warning.get("line", 0) == 0
                and warning.get("message", "").startswith("Failed to import")):
            continue
        found += 1
        where = os.path.relpath(name, root) + ":" + str(warning.get("line", 0))
        print(f"  {where}: {warning.get('message', '')}")
sys.exit(1 if found else 0)
PYTHON
        then
            echo "qmllint found warnings in the QML modules (above)."
            status=1
        else
            echo "QML modules: no qmllint warnings."
        fi
    fi
    rm -f "$report"
fi

exit $status
