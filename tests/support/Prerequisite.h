#pragma once

#include <gtest/gtest.h>

// Skips the running test because the machine lacks something it needs: a tool, a library, a locale or a
// display. The reason starts with "missing:", which scripts/run-tests.sh looks for: CI installs everything the
// tests need, so there such a skip fails the run. A skip that is the test's own rule (a platform branch) uses
// GTEST_SKIP and stays a skip.
#define TOLVANE_SKIP_MISSING(what) GTEST_SKIP() << "missing: " << what
