/*
 * Collects the self-test's facts from the running system, runs the test on them and hands back its
 * exit status.
 */
#include "app/optimize/SelfTestMode.h"

#include <QDir>

#include "app/crossover/Bottles.h"
#include "app/emulation/EmulationSelfTest.h"
#include "app/optimize/CrossOverRuntime.h"

namespace tolvane::app::optimize {

SelfTestFacts systemSelfTestFacts() {
    SelfTestFacts facts;
    facts.realSettingsFile = CrossOverEngine::settingsURL();
    facts.isGameRunning = crossOverApplyFacts().isGameRunning;
    facts.temporaryFolder = QDir::tempPath().toStdString();
    // The folder is captured by value because the check runs after this function has returned and
    // its local facts are gone.
    facts.emulationChecks = [temporary = facts.temporaryFolder] {
        emulation::EmulationSelfTestResult checks =
            emulation::emulationSelfTest(emulation::ZentarisLibrary::linked(), temporary);
        return SelfTestResult{checks.passed, std::move(checks.lines)};
    };
    return facts;
}

int runSelfTestMode(std::FILE* out) { return printSelfTest(systemSelfTestFacts(), out); }

}  // namespace tolvane::app::optimize
