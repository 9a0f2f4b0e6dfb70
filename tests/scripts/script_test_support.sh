# Sourced by the scripts' tests: `repo` is the repository, `work` a temporary folder removed at the end, and
# `fail <what>` counts a failed case; `finish <name>` ends the test with the verdict.
set -u
repo="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

fail() {
    echo "FAIL: $1"
    failures=$((failures + 1))
}

finish() {
    [ $failures -eq 0 ] && echo "$1: all cases pass"
    exit $((failures > 0))
}
