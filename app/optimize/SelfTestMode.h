#pragma once

#include <cstdio>

#include "app/optimize/OptimizerSelfTest.h"

namespace tolvane::app::optimize {

// What the self-test works on in this process: the chosen bottle's settings file, the bottle's running games, the
// system's temporary folder and the linked emulation library's checks.
SelfTestFacts systemSelfTestFacts();

// The headless self-test of the application entry: runs before any application object exists and needs no
// display; prints its lines to `out` and gives the process's exit status (0 when every check passed).
int runSelfTestMode(std::FILE* out);

}  // namespace tolvane::app::optimize
