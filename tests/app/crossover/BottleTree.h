/*
 * Gives a test a temporary folder of bottles and steers bottle discovery to it through the
 * preferences. The constructor creates the root before naming it in the preference, the add and
 * write methods fill it, and the destructor removes both preferences. Those preferences are shared
 * by the whole process, so two trees must not be alive at once.
 */
#pragma once

#include <QString>

#include <filesystem>
#include <string>
#include <string_view>

#include "app/paths/CrossOverLayout.h"
#include "app/settings/Defaults.h"
#include "tests/app/support/AppTestingNamespace.h"
#include "tests/support/TempDir.h"

namespace tolvane::app::testing {

// A bottles folder of its own for one test: the bottles-root preference points at it for the test's life.
class BottleTree {
public:
    BottleTree() {
        std::filesystem::create_directories(root());
        Defaults::write(prefs::kCrossOverBottlesRoot, QString::fromStdString(root().string()));
        Defaults::remove(prefs::kSelectedCrossOverBottle);
    }
    ~BottleTree() {
        Defaults::remove(prefs::kCrossOverBottlesRoot);
        Defaults::remove(prefs::kSelectedCrossOverBottle);
    }
    // A copy's destructor would remove the preferences while the first tree still relies on them.
    BottleTree(const BottleTree&) = delete;
    BottleTree& operator=(const BottleTree&) = delete;

    std::filesystem::path root() const { return dir_.path() / "bottles"; }
    std::filesystem::path bottle(std::string_view name) const { return root() / name; }

    // A bottle with its configuration and, when asked, Steam at the given spelling inside drive_c.
    std::filesystem::path addBottle(std::string_view name, bool withConfig, std::string_view steamPath = {}) const {
        const std::filesystem::path folder = bottle(name);
        std::filesystem::create_directories(folder / "drive_c");
        // TempDir::write is given paths below its own folder, hence the conversion from the full
        // path.
        if (withConfig) dir_.write(relative(folder / "cxbottle.conf"), "[EnvironmentVariables]\n");
        if (!steamPath.empty()) dir_.write(relative(folder / "drive_c" / steamPath), "MZ");
        return folder;
    }
    std::filesystem::path addSteamBottle(std::string_view name) const {
        return addBottle(name, true, "Program Files (x86)/Steam/steam.exe");
    }
    // The path is taken below the bottles root and has to be relative, since joining an absolute
    // path would replace the root.
    std::filesystem::path write(const std::filesystem::path& inRoot, std::string_view contents) const {
        return dir_.write(relative(root() / inRoot), contents);
    }

    // Saves the name without looking at the disk, so a test can choose a bottle that does not
    // exist.
    static void choose(std::string_view bottle) {
        Defaults::write(prefs::kSelectedCrossOverBottle, QString::fromUtf8(bottle.data(), bottle.size()));
    }

private:
    std::string relative(const std::filesystem::path& path) const {
        return std::filesystem::relative(path, dir_.path()).string();
    }
    tolvane::testing::TempDir dir_;
};

}  // namespace tolvane::app::testing
