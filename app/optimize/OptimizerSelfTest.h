#pragma once

#include <cstdio>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/optimize/SettingsTarget.h"
#include "core/patchers/FileSystem.h"

// The optimizer's self-test: proves on this machine that the settings writer with its backup, read-back check
// and restore, the bottle configuration patcher and the HUD measurement reader work, on copies in a fresh
// private folder of the temporary directory. The user's real settings file, bottle and launch log are only read.
namespace tolvane::app::optimize {

struct SelfTestResult {
    bool passed = false;
    std::vector<std::string> lines;
};

struct SelfTestFacts {
    // The chosen bottle's settings file of the default XML game; copied into the sandbox when it exists.
    std::filesystem::path realSettingsFile;
    std::function<bool(const SettingsTarget&)> isGameRunning;
    std::filesystem::path temporaryFolder;
    patchers::FileSystem* files = &patchers::localFileSystem();
    // The emulation layer's own checks, run last: their lines are appended unchanged and a failed run counts
    // as one failure.
    std::function<SelfTestResult()> emulationChecks;
};

// The sample settings file the self-test works on when the bottle holds none.
extern const std::string_view kSelfTestSampleSettings;

// Every check becomes a "SELFTEST PASS: " or "SELFTEST FAIL: " line; the last line is the verdict. Throws
// nothing.
SelfTestResult selfTestLines(const SelfTestFacts& facts);

// Prints the lines, each followed by a line feed, and gives the exit status: 0 when every check passed, else 1.
int printSelfTest(const SelfTestFacts& facts, std::FILE* out);

}  // namespace tolvane::app::optimize
