#!/usr/bin/env bash
# Our JSON reader and writer against Python's json module (its C accelerator) on the same 5 MB document,
# measured the same way on both sides: in process, on bytes already in memory, after a warm-up, the median of
# the runs. The read is json.loads of the bytes beside our parse; the write a compact json.dumps encoded to
# UTF-8 beside our compact write. Usage: json_vs_python.sh BUILD_DIR
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
build=${1:-build}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/bench/json_bench" --write-document="$work/document.json"
python3 "$here/json_python.py" "$work/document.json" 15 > "$work/python.txt"
"$build/bench/json_bench" --benchmark_repetitions=15 --benchmark_report_aggregates_only=true \
    --benchmark_format=json > "$work/ours.json"
python3 - "$work/python.txt" "$work/ours.json" <<'EOF'
import json
import sys

python = {}
with open(sys.argv[1]) as lines:
    for line in lines:
        name, milliseconds, size = line.split()
        python[name] = (float(milliseconds), int(size))
ours = {}
for run in json.load(open(sys.argv[2]))["benchmarks"]:
    if run.get("aggregate_name") == "median":
        ours[run["run_name"]] = run["real_time"]
rows = [("parse", ours["BM_ParseDocument"]), ("write", ours["BM_WriteDocument"])]
print(f"{'median of 15 runs':<18}{'ours':>18}{'python3 json':>22}{'python / ours':>16}")
for name, our_ms in rows:
    python_ms, size = python[name]
    print(f"{name:<18}{our_ms:>8.1f} ms {size / our_ms / 1e3:>5.0f} MB/s"
          f"{python_ms:>11.1f} ms {size / python_ms / 1e3:>5.0f} MB/s{python_ms / our_ms:>14.2f}x")
EOF
