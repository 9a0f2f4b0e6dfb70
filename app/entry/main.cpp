#include <cstdio>
#include <cstdlib>

#include "app/entry/AppVersion.h"
#include "app/entry/BenchOnlyMode.h"
#include "app/shell/StudioMain.h"

int main(int argc, char** argv) {
    // Headless modes are decided before any application object exists: they need no display.
    if (tolvane::app::isSwitchOn(std::getenv("TOLVANE_BENCH_ONLY"))) return tolvane::app::runBenchOnly(stdout);

    return tolvane::app::runStudio(argc, argv);
}
