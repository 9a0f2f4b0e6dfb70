#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test: the main build's tests, the core and
# emulation tests again under AddressSanitizer and UndefinedBehaviorSanitizer, and each fuzz target for a
# short run from its seed corpus. Exits non-zero when anything fails.
set -uo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

fuzz_seconds=${FUZZ_SECONDS:-30}
jobs=$(nproc)
export QT_QPA_PLATFORM=offscreen
export SDL_AUDIODRIVER=dummy
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export XDG_RUNTIME_DIR=$(mktemp -d)
chmod 700 "$XDG_RUNTIME_DIR"

failed_stages=()
passed=0
failed=0

stage() {
    local name=$1
    shift
    echo
    echo "==== $name"
    if ! "$@"; then
        failed_stages+=("$name")
    fi
}

# Runs ctest in a build tree and adds its counts to the totals.
run_ctest() {
    local dir=$1
    shift
    local log
    log=$(mktemp)
    ctest --test-dir "$dir" --output-on-failure --parallel "$jobs" --timeout 600 "$@" 2>&1 | tee "$log"
    local status=${PIPESTATUS[0]}
    local summary
    summary=$(grep -E 'tests passed, [0-9]+ tests? failed out of [0-9]+' "$log" | tail -n 1)
    if [ -n "$summary" ]; then
        local total fails
        total=$(sed -E 's/.* out of ([0-9]+).*/\1/' <<< "$summary")
        fails=$(sed -E 's/.*tests passed, ([0-9]+) tests? failed.*/\1/' <<< "$summary")
        passed=$((passed + total - fails))
        failed=$((failed + fails))
    elif [ "$status" -ne 0 ]; then
        failed=$((failed + 1))
    fi
    rm -f "$log"
    return "$status"
}

run_fuzzers() {
    local status=0
    local work
    work=$(mktemp -d)
    for target in build-fuzz/fuzz/*_fuzz; do
        [ -x "$target" ] || continue
        local name
        name=$(basename "$target")
        mkdir -p "$work/$name"
        # The seed corpus of <name>_fuzz lives in fuzz/corpus/<name>.
        local seeds="fuzz/corpus/${name%_fuzz}"
        [ -d "$seeds" ] || seeds="fuzz/corpus/$name"
        if [ -d "$seeds" ]; then
            cp -r "$seeds/." "$work/$name/"
        fi
        echo "-- $name for ${fuzz_seconds}s"
        # An input that runs for more than 20 s is a hang: libFuzzer reports it and the stage fails at once.
        if "$target" -max_total_time="$fuzz_seconds" -timeout=20 -print_final_stats=1 -artifact_prefix="$work/" \
            "$work/$name" > "$work/$name.log" 2>&1; then
            tail -n 3 "$work/$name.log"
            passed=$((passed + 1))
        else
            tail -n 60 "$work/$name.log"
            failed=$((failed + 1))
            status=1
        fi
    done
    rm -rf "$work"
    return $status
}

stage "install dependencies" bash scripts/install-deps.sh || true
if [ ${#failed_stages[@]} -ne 0 ]; then
    echo "tests: 0 passed, 1 failed"
    exit 1
fi

stage "build" bash scripts/build.sh build -DCMAKE_BUILD_TYPE=RelWithDebInfo
stage "tests" run_ctest build -LE wine
# Tests against a real Wine (they make a Wine prefix, which takes a while).
if command -v wine > /dev/null; then
    stage "wine tests" run_ctest build -L wine
fi
stage "sanitizer build" bash scripts/build.sh build-asan -DCMAKE_BUILD_TYPE=Debug -DTOLVANE_SANITIZE=ON \
    -DTOLVANE_BUILD_APP=OFF -DTOLVANE_BUILD_BENCH=OFF -DCMAKE_CXX_FLAGS=-O1
stage "sanitizer tests" run_ctest build-asan
stage "fuzz build" env CC=clang CXX=clang++ bash scripts/build.sh build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTOLVANE_FUZZ=ON -DTOLVANE_BUILD_APP=OFF -DTOLVANE_BUILD_TESTS=OFF -DTOLVANE_BUILD_BENCH=OFF
stage "fuzz runs" run_fuzzers

echo
if [ ${#failed_stages[@]} -ne 0 ]; then
    echo "failed stages: ${failed_stages[*]}"
    [ "$failed" -eq 0 ] && failed=1
fi
echo "tests: $passed passed, $failed failed"
[ ${#failed_stages[@]} -eq 0 ]
