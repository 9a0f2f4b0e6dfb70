#pragma once

// The headers most test files read, compiled once for each test program: GoogleTest's headers (and, for the
// application's program, the Qt headers of tests/app/support/CommonQtTestHeaders.h) take most of a test file's compile
// time, which its own test code then barely adds to. Every test file still includes what it uses; these lists only
// decide what is parsed ahead.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>
