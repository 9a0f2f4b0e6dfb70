#include <gtest/gtest.h>
#include <QApplication>

#include <chrono>
#include <cstdlib>
#include <filesystem>

#include "app/threads/BackgroundSettle.h"
#include "tests/app/support/OutsideAddresses.h"
#include "tests/support/TempDir.h"

// The application's tests share one GUI application object, so models can post to the GUI thread and
// read screens (the offscreen platform under CTest). HOME and the XDG folders point into a private
// temporary tree, so no test reads or writes the user's settings, bottles or support folder. TMPDIR too:
// CTest runs many of these programs at once, and a test that looks at the temporary folder must see only
// its own program's files.
int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);

    const tolvane::testing::TempDir home;
    const auto point = [&](const char* variable, const char* sub) {
        const std::filesystem::path folder = home.path() / sub;
        std::filesystem::create_directories(folder);
        ::setenv(variable, folder.c_str(), 1);
    };
    ::setenv("HOME", home.path().c_str(), 1);
    point("XDG_CONFIG_HOME", ".config");
    point("XDG_DATA_HOME", ".local/share");
    point("XDG_CACHE_HOME", ".cache");
    point("TMPDIR", "tmp");
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // No test plays through the machine's sound card; a test that wants SDL's disk driver sets it itself.
    if (std::getenv("SDL_AUDIODRIVER") == nullptr) ::setenv("SDL_AUDIODRIVER", "dummy", 1);

    // The charts draw through Graphics View, which needs the widgets application, as the studio itself makes.
    QApplication application(argc, argv);
    QCoreApplication::setOrganizationName("Tolvane");
    QCoreApplication::setApplicationName("Tolvane Studio");
    // A store's rescan downloads Steam artwork and asks the Steam store about its games: only from a server a test
    // starts itself. No other outside address is reached either.
    tolvane::testing::pointOutsideAddressesNowhere();
    const int status = RUN_ALL_TESTS();
    // A store's background work (an asset kit drawing its pictures) ends before the application object goes.
    tolvane::app::settleBackgroundWork(std::chrono::seconds(60));
    return status;
}
