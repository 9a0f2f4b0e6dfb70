/*
 * Checks the core library's own list of games against the full catalogue. Rows found in both must
 * agree on process names, facts, settings path and format, while the note always differs and the
 * title may.
 */
#include <gtest/gtest.h>

#include "core/catalogue/CoreGameFacts.h"
#include "core/catalogue/GameCatalog.h"

namespace tolvane::catalogue {
namespace {

TEST(CoreGameFacts, TenRowsSharedWithTheCatalogue) {
    int rows = 0;
    for (const GameDefinition& game : definitions()) {
        const auto core = coreLibraryDefinition(game.appID);
        if (!core) continue;
        ++rows;
        EXPECT_EQ(core->processNames, game.processNames);
        EXPECT_EQ(core->facts, game.facts);
        EXPECT_EQ(core->relativeSettingsPath, game.relativeSettingsPath);
        EXPECT_EQ(core->configFormat, game.configFormat);
        EXPECT_NE(core->recommendedNote, game.recommendedNote) << game.appID;
    }
    // The loop skips titles that are not in the core list, so it would pass without checking
    // anything if every lookup failed. The count rules that out.
    EXPECT_EQ(rows, 10);
}

TEST(CoreGameFacts, OwnTitlesAndNotes) {
    EXPECT_EQ(coreLibraryDefinition(271590)->title, "Grand Theft Auto V");
    EXPECT_EQ(definition(271590)->title, "Grand Theft Auto V (Legacy)");
    EXPECT_EQ(coreLibraryDefinition(1174180)->title, "Red Dead Redemption 2");
    EXPECT_EQ(coreLibraryDefinition(1145350)->recommendedNote,
              "Runs at high frame rates across ARM64 and x86-64 Linux machines.");
    EXPECT_EQ(coreLibraryFacts(1808500), (model::TargetFacts{true, true}));
    // In the catalogue but not in the library's list.
    EXPECT_FALSE(coreLibraryDefinition(570));
    EXPECT_FALSE(coreLibraryFacts(570));
    // This ID is in neither list, whereas 570 above is in the catalogue only; both give an empty
    // result.
    EXPECT_FALSE(coreLibraryFacts(12345));
}

}  // namespace
}  // namespace tolvane::catalogue
