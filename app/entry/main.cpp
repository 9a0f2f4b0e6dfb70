#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>

#include "app/entry/AppVersion.h"
#include "app/entry/BenchOnlyMode.h"

int main(int argc, char** argv) {
    // Headless modes are decided before any application object exists: they need no display.
    if (tolvane::app::isSwitchOn(std::getenv("TOLVANE_BENCH_ONLY"))) return tolvane::app::runBenchOnly(stdout);

    QCoreApplication application(argc, argv);
    QCoreApplication::setOrganizationName("Tolvane");
    QCoreApplication::setApplicationName(QString::fromUtf8(tolvane::app::kApplicationName.data(),
                                                           static_cast<qsizetype>(tolvane::app::kApplicationName.size())));
    std::fprintf(stderr, "%s: the main window is not part of this build yet.\n", tolvane::app::kApplicationName.data());
    return 1;
}
