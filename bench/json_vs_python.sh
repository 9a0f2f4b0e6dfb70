#!/usr/bin/env bash
# Times `python3 -m json.tool` on the same 5 MB document that bench/json_bench reads and writes, so the two
# throughputs can be set side by side. Usage: json_vs_python.sh BUILD_DIR
set -euo pipefail
build=${1:-build}
doc=$(mktemp)
trap 'rm -f "$doc"' EXIT
"$build/bench/json_bench" --write-document="$doc"
size=$(stat -c %s "$doc")
runs=5
start=$(date +%s.%N)
for _ in $(seq $runs); do python3 -m json.tool "$doc" > /dev/null; done
end=$(date +%s.%N)
python3 -c "s=$size; t=($end-$start)/$runs; print(f'python3 -m json.tool: {s/1e6:.2f} MB in {t*1000:.0f} ms per run = {s/t/1e6:.1f} MB/s (read + pretty write)')"
"$build/bench/json_bench" --benchmark_repetitions=3 --benchmark_report_aggregates_only=true
