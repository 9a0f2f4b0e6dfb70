#pragma once

#include <cstdio>

namespace tolvane::app::optimize {

// The headless self-test of the application entry: runs before any application object exists and needs no
// display; prints its lines to `out` and gives the process's exit status (0 when every check passed).
int runSelfTestMode(std::FILE* out);

}  // namespace tolvane::app::optimize
