#!/usr/bin/env python3
"""Reads the JUnit file of one ctest run and tells passed, failed, skipped and disabled tests apart.

Usage: ctest-results.py JUNIT_FILE COUNTS_FILE [--strict]

Prints every skip with its reason. A skip whose reason starts with "missing:" (a tool, library, locale or
display the machine lacks) is unexpected under --strict: CI installs everything the tests need, so such a
skip fails the run there. Quick Test functions skipped inside a test that passed are listed too. Writes
"passed failed skipped disabled unexpected" to COUNTS_FILE, then the name of each failed test on a line of its
own; exits 1 when there is an unexpected skip.
"""
import re
import sys
import xml.etree.ElementTree as ElementTree

MISSING = re.compile(r"^missing: (.*)$", re.MULTILINE)
# GoogleTest prints the reason on the lines after "<file>:<line>: Skipped".
GTEST_REASON = re.compile(r": Skipped\n(.*?)\n(?:\n|\[  SKIPPED \])", re.DOTALL)
QUICK_TEST_SKIP = re.compile(r"^SKIP\s+: (.*)$", re.MULTILINE)


def skip_reason(output):
    found = GTEST_REASON.search(output)
    if found and found.group(1).strip():
        return found.group(1).strip()
    found = MISSING.search(output)
    if found:
        return found.group(0)
    lines = [line for line in output.strip().splitlines() if line.strip()]
    return lines[-1] if lines else "no reason given"


def main():
    junit, counts_file = sys.argv[1], sys.argv[2]
    strict = "--strict" in sys.argv[3:]
    passed = failed = skipped = disabled = 0
    unexpected = []
    skips = []
    failures = []
    for case in ElementTree.parse(junit).getroot().iter("testcase"):
        name = case.get("name")
        status = case.get("status")
        output = case.findtext("system-out") or ""
        if status == "run":
            passed += 1
            for inner in QUICK_TEST_SKIP.findall(output):
                skips.append((f"{name}: {inner}", inner))
        elif status == "notrun":
            skipped += 1
            reason = skip_reason(output)
            skips.append((name, reason))
        elif status == "disabled":
            disabled += 1
        else:
            failed += 1
            failures.append(name)
    for name, reason in skips:
        if strict and re.search(r"\bmissing: ", reason):
            unexpected.append(name)
            print(f"UNEXPECTED SKIP under CI: {name} ({reason})")
        else:
            print(f"skipped: {name} ({reason})")
    with open(counts_file, "w") as out:
        out.write(f"{passed} {failed} {skipped} {disabled} {len(unexpected)}\n")
        out.writelines(f"{name}\n" for name in failures)
    return 1 if unexpected else 0


if __name__ == "__main__":
    sys.exit(main())
