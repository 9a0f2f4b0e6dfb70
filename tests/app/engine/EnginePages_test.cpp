/*
 * Stores page address settings, then reads back the address given for each of the two engines. A
 * web address in the setting is returned as it stands, while anything else yields that engine's
 * built-in page. Both settings go through the same rows, and each row writes or removes both
 * before reading, so no row depends on what an earlier one left.
 */
#include "app/engine/EnginePages.h"

#include <gtest/gtest.h>

#include "app/settings/Defaults.h"
#include "tests/app/support/OutsideAddresses.h"
#include "tests/app/support/RawPreferences.h"

namespace tolvane::app {
namespace {

TEST(EnginePages, SettingsNameThePagesAndAnythingButAWebAddressGivesTheBuiltInOne) {
    struct Case {
        const char* setting;  // nullptr: absent
        const char* crossOver;
        const char* whisky;
    };
    const std::vector<Case> cases = {
        {nullptr, "https://www.codeweavers.com/crossover", "https://getwhisky.app"},
        {"https://mirror.example/engines", "https://mirror.example/engines", "https://mirror.example/engines"},
        {"http://intranet.example/get", "http://intranet.example/get", "http://intranet.example/get"},
        {"", "https://www.codeweavers.com/crossover", "https://getwhisky.app"},
        {"file:///etc/passwd", "https://www.codeweavers.com/crossover", "https://getwhisky.app"},
        {"javascript:alert(1)", "https://www.codeweavers.com/crossover", "https://getwhisky.app"},
        {"https://", "https://www.codeweavers.com/crossover", "https://getwhisky.app"},
        {"not an address", "https://www.codeweavers.com/crossover", "https://getwhisky.app"},
    };
    for (const Case& c : cases) {
        // An absent setting and an empty one are separate cases: the first removes the key, the
        // second stores "".
        if (c.setting == nullptr) {
            Defaults::remove(prefs::kCrossOverPageURL);
            Defaults::remove(prefs::kWhiskyPageURL);
        } else {
            Defaults::write(prefs::kCrossOverPageURL, c.setting);
            Defaults::write(prefs::kWhiskyPageURL, c.setting);
        }
        EXPECT_EQ(EnginePages::crossOver(), QUrl(QString::fromLatin1(c.crossOver)))
            << (c.setting ? c.setting : "absent");
        EXPECT_EQ(EnginePages::whisky(), QUrl(QString::fromLatin1(c.whisky))) << (c.setting ? c.setting : "absent");
    }
    // A value of another type, as a hand edit may leave it, reads as absent.
    testing::plantPreference(prefs::kCrossOverPageURL.name, 42);
    // Only the first setting was planted with the number 42, so only its getter is read again.
    EXPECT_EQ(EnginePages::crossOver(), QUrl("https://www.codeweavers.com/crossover"));
    tolvane::testing::pointOutsideAddressesNowhere();
}

}  // namespace
}  // namespace tolvane::app
