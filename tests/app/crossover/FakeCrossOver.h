#pragma once

#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "app/paths/CrossOverLayout.h"
#include "app/settings/Defaults.h"
#include "tests/app/support/AppTestingNamespace.h"
#include "tests/support/TempDir.h"

namespace tolvane::app::testing {

// A CrossOver tree of its own for one test (its root preference points at it for the test's life), with a
// launcher script of the test's choosing in bin/wine.
class FakeCrossOver {
public:
    explicit FakeCrossOver(std::string_view launcherScript = "#!/bin/sh\nexit 0\n") {
        setLauncher(launcherScript);
        dir_.write("cxoffice/bin/wineserver", "server");
        dir_.write("cxoffice/lib/libwine.so", "lib");
        dir_.write("cxoffice/share/crossover/data", "data");
        Defaults::write(prefs::kCrossOverRoot, QString::fromStdString(root().string()));
    }
    ~FakeCrossOver() { Defaults::remove(prefs::kCrossOverRoot); }
    FakeCrossOver(const FakeCrossOver&) = delete;
    FakeCrossOver& operator=(const FakeCrossOver&) = delete;

    std::filesystem::path root() const { return dir_.path() / "cxoffice"; }
    std::filesystem::path launcher() const { return root() / "bin/wine"; }

    void setLauncher(std::string_view script) const {
        dir_.write("cxoffice/bin/wine", script);
        ::chmod(launcher().c_str(), 0755);
    }

private:
    tolvane::testing::TempDir dir_;
};

}  // namespace tolvane::app::testing
