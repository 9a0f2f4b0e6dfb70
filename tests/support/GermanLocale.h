#pragma once

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/support/TempDir.h"

namespace tolvane::testing {

// A suite that runs under a German locale, which writes "1,10" with printf, so that numbers written for files,
// scripts and protocols can be shown to ignore it. When the locale is not installed system-wide it is compiled
// into a private folder from the locale sources (the locales package).
class GermanLocale : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr) return;
        folder_ = new TempDir();
        const std::string command =
            "localedef -i de_DE -f UTF-8 '" + (folder_->path() / "de_DE.UTF-8").string() + "' >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0) return;
        setenv("LOCPATH", folder_->path().c_str(), 1);
        std::setlocale(LC_ALL, "de_DE.UTF-8");
    }
    static void TearDownTestSuite() {
        std::setlocale(LC_ALL, "C");
        unsetenv("LOCPATH");
        delete folder_;
        folder_ = nullptr;
    }

    static bool germanNumbers() {
        char text[16];
        std::snprintf(text, sizeof text, "%.2f", 1.1);
        return std::string(text) == "1,10";
    }

    static inline TempDir* folder_ = nullptr;
};

}  // namespace tolvane::testing
