/*
 * Sets environment variables and records their names under one mutex, so that check, change and
 * record form one step among callers.
 */
#include "app/platform/process/SelfSetVariables.h"

#include <unistd.h>

#include <cstdlib>
#include <mutex>

namespace tolvane::app::platform {
namespace {

std::mutex selfSetMutex;
std::set<std::string> selfSetNames;

}  // namespace

bool setForThisProcessOnly(const char* name, const char* value) {
    const std::lock_guard<std::mutex> guard(selfSetMutex);
    // A variable set to an empty value also counts as present. A repeated call for the same name
    // returns false too, but the name stays recorded.
    if (std::getenv(name) != nullptr) return false;
    ::setenv(name, value, 0);
    selfSetNames.insert(name);
    return true;
}

std::set<std::string> variablesSetForThisProcess() {
    const std::lock_guard<std::mutex> guard(selfSetMutex);
    return selfSetNames;
}

bool switchOffWebEngineSandboxAsRoot() {
    return ::geteuid() == 0 && setForThisProcessOnly("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

}  // namespace tolvane::app::platform
