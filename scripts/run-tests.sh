#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the main build's tests, the core and
# emulation tests under AddressSanitizer and UndefinedBehaviorSanitizer, and each fuzz target for a short run
# from its seed corpus. Exits non-zero when anything fails.
#
# Passed, failed and skipped tests are counted apart, and every skip is listed with its reason. With CI=true
# (the install step has put every tool, library and locale in place) a test skipped because something is
# missing from the machine fails the run; a skip that is a test's own rule stays a listed skip. A ctest run
# that finds no test fails. The tests and fuzz runs have the loopback interface as their only network (below).
#
# Tests that need more than the quick run gives them carry a ctest label (tests/cmake/TestSuites.cmake): xvfb,
# session-bus and netns run in the "tests" stage, wine in the "wine tests" stage.
set -uo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

fuzz_seconds=${FUZZ_SECONDS:-30}
jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen
export SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# The test stages run with glibc's allocator filling freed memory with this byte (and new memory with its complement),
# so code that reads what it freed reads garbage and fails at once instead of going on with the old values. The
# sanitizer tree replaces the allocator, so there it changes nothing.
freed_memory_byte=165
export XDG_RUNTIME_DIR=$(mktemp -d)
chmod 700 "$XDG_RUNTIME_DIR"

ci=false
[ "${CI:-}" = true ] && ci=true

failed_stages=()
passed=0
failed=0
skipped=0
disabled=0
unexpected=0
skipped_stages=()
failed_tests=()

stage() {
    local name=$1
    shift
    echo
    echo "==== $name"
    if ! "$@"; then
        failed_stages+=("$name")
    fi
}

# The test stages run with the loopback interface as their only network, in a network namespace of their own (which
# takes root): a test that reaches for an outside address fails at once, the connection refused as "Network is
# unreachable", and nothing leaves the machine. Tests that make namespaces of their own still can, inside this one.
# The install and build stages keep the machine's network. Their freed memory is poisoned (above).
loopback_only() {
    GLIBC_TUNABLES="${GLIBC_TUNABLES:+$GLIBC_TUNABLES:}glibc.malloc.perturb=$freed_memory_byte" \
        unshare --net tests/scripts/loopback_only.sh "$@"
}

# Fails, saying why, when the test stages cannot have a network namespace of their own.
can_isolate() {
    local reason
    if ! reason=$(loopback_only true 2>&1); then
        echo "the tests run only in a network namespace of their own, which needs root (unshare --net): $reason"
        return 1
    fi
}

# Runs ctest in a build tree and adds its counts to the totals; fails when a test fails, when no test ran, or
# (under CI) when a test was skipped for something missing.
run_ctest() {
    local dir=$1
    shift
    if ! can_isolate; then
        failed=$((failed + 1))
        return 1
    fi
    local junit counts
    junit=$(mktemp)
    counts=$(mktemp)
    # The GoogleTest suites' own reports (tests/cmake/AddTestSuites.cmake), fresh for this run.
    rm -rf "$dir/test-reports"
    # Skip reasons are read from the output of tests that did not fail, which ctest otherwise cuts at 1 KiB.
    # Many tests wait on a server, a child or a time-out: twice as many tests as processors keep them busy.
    loopback_only ctest --test-dir "$dir" --output-on-failure --no-tests=error --parallel "$((jobs * 2))" --timeout 600 \
        --test-output-size-passed 65536 --output-junit "$junit" "$@"
    local status=$?
    local strict=()
    [ "$ci" = true ] && strict=(--strict)
    if [ -s "$junit" ]; then
        python3 scripts/ctest-results.py "$junit" "$counts" "${strict[@]}" --reports "$dir/test-reports" || status=1
        local p f s d u
        read -r p f s d u < "$counts"
        # The failed tests' names follow the counts; they are repeated at the end, where the run's tail shows them.
        local name
        while read -r name; do
            failed_tests+=("$name")
        done < <(tail -n +2 "$counts")
        passed=$((passed + p))
        failed=$((failed + f))
        skipped=$((skipped + s))
        disabled=$((disabled + d))
        unexpected=$((unexpected + u))
        [ "$status" -ne 0 ] && [ "$f" -eq 0 ] && [ "$u" -eq 0 ] && failed=$((failed + 1))
    elif [ "$status" -ne 0 ]; then
        failed=$((failed + 1))
    fi
    rm -f "$junit" "$counts"
    return "$status"
}

# Runs one fuzz target from its seed corpus for the stage's time; its output goes to <work>/<name>.log and
# its exit status to <work>/<name>.status.
run_fuzzer() {
    local target=$1 work=$2
    local name
    name=$(basename "$target")
    mkdir -p "$work/$name"
    # The seed corpus of <name>_fuzz lives in fuzz/corpus/<name>.
    local seeds="fuzz/corpus/${name%_fuzz}"
    [ -d "$seeds" ] || seeds="fuzz/corpus/$name"
    if [ -d "$seeds" ]; then
        cp -r "$seeds/." "$work/$name/"
    fi
    # An input that runs for more than 20 s is a hang: libFuzzer reports it and the stage fails at once.
    loopback_only "$target" -max_total_time="$fuzz_seconds" -timeout=20 -print_final_stats=1 -artifact_prefix="$work/$name." \
        "$work/$name" > "$work/$name.log" 2>&1
    echo $? > "$work/$name.status"
}

# Runs every fuzz target, as many at once as there are processors, then reports each in name order.
run_fuzzers() {
    if ! can_isolate; then
        failed=$((failed + 1))
        return 1
    fi
    local status=0
    local work ran=0 target
    work=$(mktemp -d)
    local targets=()
    for target in build-asan/fuzz/*_fuzz; do
        [ -x "$target" ] && targets+=("$target")
    done
    for target in "${targets[@]}"; do
        while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do
            wait -n
        done
        echo "-- $(basename "$target") for ${fuzz_seconds}s"
        run_fuzzer "$target" "$work" &
    done
    wait
    for target in "${targets[@]}"; do
        ran=$((ran + 1))
        local name
        name=$(basename "$target")
        if [ "$(cat "$work/$name.status" 2> /dev/null)" = 0 ]; then
            echo "-- $name"
            tail -n 3 "$work/$name.log"
            passed=$((passed + 1))
        else
            echo "-- $name failed"
            tail -n 60 "$work/$name.log"
            failed=$((failed + 1))
            status=1
        fi
    done
    rm -rf "$work"
    if [ "$ran" -eq 0 ]; then
        echo "no fuzz target was built"
        failed=$((failed + 1))
        return 1
    fi
    return $status
}

stage "install dependencies" bash scripts/install-deps.sh || true
if [ ${#failed_stages[@]} -ne 0 ]; then
    echo "tests: 0 passed, 1 failed, 0 skipped"
    exit 1
fi

# The core and emulation libraries' test programs are built and run in the sanitizer tree only (below): under the
# sanitizers they check all they would check here, and more.
# The QML modules' files are compiled one by one, not in batches: how a module's files are batched changed once whether a
# freed scene-graph node was visited again, and the QML tests and the window's walk run here.
stage "build" bash scripts/build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTOLVANE_BUILD_LIBRARY_TESTS=OFF \
    -DTOLVANE_QML_UNITY_BUILD=OFF
# The format check lints the QML modules the build just made.
stage "format" loopback_only bash scripts/check-format.sh --build build
stage "tests" run_ctest build -LE wine
# Tests against a real Wine (they make a Wine prefix, which takes a while). Under CI they run even when wine
# is missing, so its absence fails them.
if [ "$ci" = true ] || command -v wine > /dev/null; then
    stage "wine tests" run_ctest build -L wine
else
    skipped_stages+=("wine tests (wine is not installed)")
fi
# Line tables are all a sanitizer report's stack needs. Clang builds this tree, so that its libraries also serve the
# fuzz targets (their coverage hooks cost the tests little): the libraries compile once for both.
stage "sanitizer build" env CC=clang CXX=clang++ bash scripts/build.sh build-asan -DCMAKE_BUILD_TYPE=Debug \
    -DTOLVANE_SANITIZE=ON -DTOLVANE_FUZZ=ON -DTOLVANE_BUILD_APP=OFF -DTOLVANE_BUILD_BENCH=OFF -DCMAKE_CXX_FLAGS=-O1 \
    -DCMAKE_C_FLAGS_DEBUG=-g1 -DCMAKE_CXX_FLAGS_DEBUG=-g1
stage "sanitizer tests" run_ctest build-asan
stage "fuzz runs" run_fuzzers

echo
for skipped_stage in "${skipped_stages[@]}"; do
    echo "skipped stage: $skipped_stage"
done
if [ ${#failed_stages[@]} -ne 0 ]; then
    echo "failed stages: ${failed_stages[*]}"
    [ "$failed" -eq 0 ] && [ "$unexpected" -eq 0 ] && failed=1
fi
for name in "${failed_tests[@]}"; do
    echo "failed test: $name"
done
echo "unexpected skips: $unexpected"
echo "tests: $passed passed, $failed failed, $skipped skipped, $disabled disabled"
[ ${#failed_stages[@]} -eq 0 ]
