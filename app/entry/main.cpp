#include <cstdio>
#include <cstdlib>

#include "app/entry/AppVersion.h"
#include "app/entry/BenchOnlyMode.h"
#include "app/optimize/SelfTestMode.h"
#include "app/shell/StudioMain.h"

int main(int argc, char** argv) {
    // Headless modes are decided before any application object exists: they need no display. The self-test is
    // decided first, so with both switches on only the self-test runs.
    if (tolvane::app::isSwitchOn(std::getenv("TOLVANE_AUTOTEST"))) return tolvane::app::optimize::runSelfTestMode(stdout);
    if (tolvane::app::isSwitchOn(std::getenv("TOLVANE_BENCH_ONLY"))) return tolvane::app::runBenchOnly(stdout);

    return tolvane::app::runStudio(argc, argv);
}
