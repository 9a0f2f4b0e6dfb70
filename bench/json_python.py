#!/usr/bin/env python3
"""Times Python's json module in this process on the bytes of one document: json.loads of the bytes, and a
compact json.dumps of the result encoded back to UTF-8 bytes (the form our writer produces). One untimed
warm-up, then the median of the timed runs.

Usage: json_python.py DOCUMENT [RUNS]. Prints one line per operation: "<name> <milliseconds> <bytes>".
"""
import json
import statistics
import sys
import time


def median_ms(operation, runs):
    operation()
    times = []
    for _ in range(runs):
        start = time.perf_counter()
        operation()
        times.append(time.perf_counter() - start)
    return statistics.median(times) * 1000.0


def main():
    path = sys.argv[1]
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 10
    with open(path, "rb") as document:
        data = document.read()
    value = json.loads(data)

    def write():
        return json.dumps(value, separators=(",", ":"), ensure_ascii=False).encode("utf-8")

    written = write()
    # A result that depends on the work: the round trip must give the same value back.
    if json.loads(written) != value:
        sys.exit("the compact write does not read back to the same value")
    print(f"parse {median_ms(lambda: json.loads(data), runs):.3f} {len(data)}")
    print(f"write {median_ms(write, runs):.3f} {len(written)}")


if __name__ == "__main__":
    main()
