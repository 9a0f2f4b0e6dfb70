#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/bridge/TolvaneNativeBridge.h"

namespace tolvane::app {
namespace {

using namespace std::string_literals;
using Bridge = TolvaneNativeBridge;

const std::string kConfig =
    "[Bottle]\n"
    "\"Description\" = \"Steam\"\n"
    "\n"
    "[EnvironmentVariables]\n"
    "\"WINEDEBUG\" = \"-all\"\n";

TEST(BridgeBottleConfig, HUDEditWritesTheCoreLibrarysLayout) {
    struct Case {
        const char* name;
        bool visible;
        bool compact;
        bool keepLogging;
        Bridge::HUDState state;
    };
    // The core library's compact layout is scale 0.6 (the application's own is 0.28); its full layout leaves
    // position and scale alone.
    const std::vector<Case> cases = {
        {"Compact", true, true, false, {true, true, true, "0.6", "top_right"}},
        {"Full", true, false, false, {true, true, false, std::nullopt, std::nullopt}},
        {"OffKeepingLogs", false, false, true, {false, true, false, std::nullopt, std::nullopt}},
        {"Off", false, false, false, {false, false, false, std::nullopt, std::nullopt}},
    };
    for (const Case& c : cases) {
        const std::string patched = Bridge::patchBottleConfig(kConfig, c.visible, c.compact, c.keepLogging);
        EXPECT_TRUE(patched.starts_with("[Bottle]\n\"Description\" = \"Steam\"\n")) << c.name;
        EXPECT_NE(patched.find("\"WINEDEBUG\" = \"-all\""), std::string::npos) << c.name;
        EXPECT_EQ(Bridge::readBottleHUDState(patched), c.state) << c.name;
    }
}

TEST(BridgeBottleConfig, TextsTheCoreCannotReadWholeStayAsTheyAre) {
    // Read as an empty text, such a configuration would come back as nothing but the HUD section; cut at its
    // NUL it would lose everything behind it. Either way the bottle would lose its settings.
    const std::vector<std::string> unreadable = {
        kConfig + "\"Path\" = \"C:\\\\Jeux\\\\Caf\xE9\"\n",
        "[Bottle]\n\0\n"s + kConfig,
    };
    for (const std::string& config : unreadable) {
        EXPECT_EQ(Bridge::patchBottleConfig(config, true, true, false), config) << ::testing::PrintToString(config);
    }
    EXPECT_EQ(Bridge::readBottleHUDState(unreadable.front()), std::nullopt);
}

TEST(BridgeBottleConfig, HUDStateReadsUpToTheFirstNul) {
    const std::string on = Bridge::patchBottleConfig(kConfig, true, true, false);
    const auto beforeNul = Bridge::readBottleHUDState("[EnvironmentVariables]\n\0"s + on);
    ASSERT_TRUE(beforeNul);
    EXPECT_EQ(*beforeNul, Bridge::HUDState{});
    EXPECT_EQ(Bridge::readBottleHUDState(""), Bridge::HUDState{});
}

}  // namespace
}  // namespace tolvane::app
