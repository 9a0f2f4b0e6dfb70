/*
 * Compares the address each SteamAction produces with its exact text, and checks that equality and
 * hashing fit together well enough for use as a set key.
 */
#include <unordered_set>

#include <gtest/gtest.h>

#include "core/steam/SteamAction.h"

namespace tolvane::steam {
namespace {

TEST(SteamAction, Addresses) {
    // The ids include 0 and the largest 32-bit value, which must print unsigned. The two home
    // addresses carry no id.
    const std::vector<std::pair<SteamAction, std::string>> cases{
        {SteamAction::store(1174180), "steam://store/1174180"},
        {SteamAction::install(7), "steam://install/7"},
        {SteamAction::run(0), "steam://rungameid/0"},
        {SteamAction::details(4294967295u), "steam://nav/games/details/4294967295"},
        {SteamAction::storeHome(), "steam://store"},
        {SteamAction::libraryHome(), "steam://open/games"},
    };
    for (const auto& [action, uri] : cases) EXPECT_EQ(action.uri(), uri);
}

TEST(SteamAction, EqualityAndHashFollowCaseAndID) {
    EXPECT_NE(SteamAction::run(10), SteamAction::install(10));
    EXPECT_EQ(SteamAction::run(10), SteamAction::run(10));
    const std::unordered_set<SteamAction> set{SteamAction::run(10), SteamAction::run(10), SteamAction::install(10)};
    // Three actions go in and two remain: the repeated run(10) collapses, while install(10) stays
    // apart despite the same id.
    EXPECT_EQ(set.size(), 2u);
    EXPECT_EQ(std::hash<SteamAction>()(SteamAction::run(10)), std::hash<SteamAction>()(SteamAction::run(10)));
}

}  // namespace
}  // namespace tolvane::steam
