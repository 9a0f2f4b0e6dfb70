#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "app/zentaris/ZentarisLibrary.h"

namespace tolvane::app::emulation {

struct EmulationSelfTestResult {
    bool passed = false;
    std::vector<std::string> lines;
};

// A headless end-to-end check of the emulation layer on this machine: the library answers, its catalogues
// are complete, the four built-in demos step, copy frames and save and reload a state, and the boot planner,
// archive detector and folder scanner read small files made for the purpose in a private folder of
// `temporaryFolder` ("tolvane-ps5-selftest-<process id>", made new with mode 0700 and removed afterwards; one
// that is already there is never used). One "[PASS] " or "[FAIL] " line a check; runs on the calling thread
// and throws nothing.
EmulationSelfTestResult emulationSelfTest(const ZentarisLibrary& lib, const std::filesystem::path& temporaryFolder);

}  // namespace tolvane::app::emulation
