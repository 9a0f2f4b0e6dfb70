#!/usr/bin/env python3
"""Reads the JUnit file of one ctest run and tells passed, failed, skipped and disabled tests apart.

Usage: ctest-results.py JUNIT_FILE COUNTS_FILE [--strict] [--reports DIR]

A ctest test that runs a suite of a GoogleTest program leaves GoogleTest's own XML report in DIR (any folder
below it, named after the test): its tests are counted one by one from the report. A suite that ended before
writing its report (a crash or a time-out) counts as one failed test.

Prints every skip with its reason. A skip whose reason starts with "missing:" (a tool, library, locale or
display the machine lacks) is unexpected under --strict: CI installs everything the tests need, so such a
skip fails the run there. Quick Test functions skipped inside a test that passed are listed too. Writes
"passed failed skipped disabled unexpected" to COUNTS_FILE, then the name of each failed test on a line of its
own; exits 1 when there is an unexpected skip.
"""
import os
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


def suite_reports(folder):
    """The GoogleTest reports below `folder`, by the name of the ctest test that wrote each."""
    reports = {}
    if folder and os.path.isdir(folder):
        for parent, _, files in os.walk(folder):
            for file in files:
                if file.endswith(".xml"):
                    reports[file[: -len(".xml")]] = os.path.join(parent, file)
    return reports


def suite_results(report):
    """(name, status, reason) of each test in a GoogleTest XML report; status is one of the JUnit statuses."""
    for case in ElementTree.parse(report).getroot().iter("testcase"):
        name = f"{case.get('classname')}.{case.get('name')}"
        if case.get("result") == "suppressed":
            yield name, "disabled", ""
        elif case.find("failure") is not None or case.find("error") is not None:
            yield name, "fail", ""
        elif case.get("result") == "skipped":
            # The message is the skip's "<file>:<line>" and then its reason.
            message = case.find("skipped").get("message", "") if case.find("skipped") is not None else ""
            reason = message.split("\n", 1)[1].strip() if "\n" in message else message.strip()
            yield name, "notrun", reason or "no reason given"
        else:
            yield name, "run", ""


def entry_results(case, reports):
    """(name, status, reason) of each test one ctest test stands for: the tests of a suite's report, or the ctest
    test itself. A Quick Test function skipped inside a test that passed comes as "inner skip"."""
    name = case.get("name")
    status = case.get("status")
    output = case.findtext("system-out") or ""
    report = reports.get(name.replace("/", "-"))
    if report is not None:
        suite_failed = False
        for test, test_status, reason in suite_results(report):
            suite_failed = suite_failed or test_status == "fail"
            yield test, test_status, reason
        # A suite whose tests all passed can still fail as a whole: a leak found as the program ends.
        if status == "fail" and not suite_failed:
            yield name, "fail", ""
        return
    if status == "run":
        yield name, "run", ""
        for inner in QUICK_TEST_SKIP.findall(output):
            yield f"{name}: {inner}", "inner skip", inner
    elif status == "notrun":
        yield name, "notrun", skip_reason(output)
    elif status == "disabled":
        yield name, "disabled", ""
    else:
        yield name, "fail", ""


def main():
    junit, counts_file = sys.argv[1], sys.argv[2]
    options = sys.argv[3:]
    strict = "--strict" in options
    reports = suite_reports(options[options.index("--reports") + 1] if "--reports" in options else None)
    passed = failed = skipped = disabled = 0
    unexpected = []
    skips = []
    failures = []
    for case in ElementTree.parse(junit).getroot().iter("testcase"):
        for name, status, reason in entry_results(case, reports):
            if status == "run":
                passed += 1
            elif status == "inner skip":
                skips.append((name, reason))
            elif status == "notrun":
                skipped += 1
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
