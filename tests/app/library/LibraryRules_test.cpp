/*
 * Checks the library's decision and text rules by calling them directly on small values, with no
 * page or model behind them. The button and badge tests run tables of cases through helper
 * functions that build a fresh game or catalogue entry for each row, so rows share no state. The
 * other tests cover which game counts as running, folder paths, byte counts, filter texts and
 * search folding. Expected texts are compared exactly, so a change in rounding, spelling or
 * spacing fails here.
 */
#include "app/library/LibraryRules.h"

#include <gtest/gtest.h>

#include "app/artwork/ArtKeys.h"
#include "app/library/LibraryFilter.h"
#include "app/library/LibrarySearch.h"
#include "app/text/ByteCountText.h"
#include "core/catalogue/GameCatalog.h"

namespace tolvane::app {
namespace {

using catalogue::CompatibilityStatus;
using library::CataloguePrimaryButton;
using steam::InstallState;

// The ID and name are fixed, so only the install state varies between callers; byte counts keep
// their defaults until a test sets them.
SteamGame gameIn(InstallState state) {
    SteamGame game;
    game.appID = 1091500;
    game.name = QStringLiteral("Cyberpunk 2077");
    game.installState = state;
    return game;
}

// Uses the same app ID as gameIn. Format and path are set together or not at all, which makes
// settingsFile the single switch between a tunable and an untunable title.
catalogue::GameDefinition definition(bool settingsFile, CompatibilityStatus status) {
    catalogue::GameDefinition result;
    result.appID = 1091500;
    result.title = "Cyberpunk 2077";
    result.status = status;
    if (settingsFile) {
        result.configFormat = patchers::ConfigFormat::jsonConfig;
        result.relativeSettingsPath = "users/{USER}/UserSettings.json";
    }
    return result;
}

struct PrimaryRow {
    const char* name;
    bool settingsFile;
    CompatibilityStatus status;
    // Empty means no installed copy and reaches the rule as a null pointer, which is a different
    // input from a copy whose state is Unknown.
    std::optional<InstallState> installed;
    CataloguePrimaryButton expected;
};

TEST(LibraryRules, CataloguePrimaryButton) {
    // Installed and UpdateRequired both count as playable, and the button is the tuned one only
    // when the entry has a settings file. Downloading, Unknown and no copy at all lead to install.
    // The blocked status takes the button away when nothing is installed, yet an installed blocked
    // title still offers play.
    const std::vector<PrimaryRow> rows = {
        {"playable and tunable", true, CompatibilityStatus::supported, InstallState::Installed,
         CataloguePrimaryButton::playTuned},
        {"playable without a settings path", false, CompatibilityStatus::supported, InstallState::UpdateRequired,
         CataloguePrimaryButton::play},
        {"still downloading", true, CompatibilityStatus::supported, InstallState::Downloading,
         CataloguePrimaryButton::install},
        {"state unknown", true, CompatibilityStatus::supported, InstallState::Unknown, CataloguePrimaryButton::install},
        {"not installed", true, CompatibilityStatus::supported, std::nullopt, CataloguePrimaryButton::install},
        {"blocked, not installed", false, CompatibilityStatus::blockedAntiCheat, std::nullopt,
         CataloguePrimaryButton::none},
        {"blocked but playable", false, CompatibilityStatus::blockedAntiCheat, InstallState::Installed,
         CataloguePrimaryButton::play},
    };
    for (const PrimaryRow& row : rows) {
        SCOPED_TRACE(row.name);
        // The optional owns the game for the whole loop body, so the pointer taken from it stays
        // valid during the call.
        const std::optional<SteamGame> installed =
            row.installed ? std::optional<SteamGame>(gameIn(*row.installed)) : std::nullopt;
        const CataloguePrimaryButton button = library::cataloguePrimaryButton(definition(row.settingsFile, row.status),
                                                                              installed ? &*installed : nullptr);
        EXPECT_EQ(button, row.expected);
    }
    EXPECT_EQ(library::title(CataloguePrimaryButton::playTuned), "Play Tuned");
    EXPECT_EQ(library::title(CataloguePrimaryButton::install), "Install");
    // A settings format without a path is not tunable.
    catalogue::GameDefinition formatOnly = definition(false, CompatibilityStatus::supported);
    formatOnly.configFormat = patchers::ConfigFormat::unrealINI;
    EXPECT_FALSE(library::isTunable(formatOnly));
}

// An empty badgeText or progressText means the game returns no text at all, which is not the same
// as an empty string.
struct BadgeRow {
    const char* name;
    InstallState state;
    std::uint64_t done;
    std::uint64_t total;
    bool running;
    library::SteamStatusBadge badge;
    std::optional<QString> badgeText;
    std::optional<QString> progressText;
};

TEST(LibraryRules, SteamGameBadgesAndDownloadTexts) {
    using library::SteamStatusBadge;
    // Percentages round to the nearest whole number with halves going up: 125 of 1000 is 12.5%,
    // shown as 13%. A total of 0 leaves nothing to divide by, so the badge falls back to a word
    // and the progress text is absent, while 0 bytes done of a known total still reads 0%.
    const std::vector<BadgeRow> rows = {
        {"125 of 1000 bytes", InstallState::Downloading, 125, 1000, false, SteamStatusBadge::downloading,
         QStringLiteral("13%"), QStringLiteral("125 bytes / 1 KB \u00B7 13%")},
        {"nothing yet", InstallState::Downloading, 0, 1000, false, SteamStatusBadge::downloading, QStringLiteral("0%"),
         QStringLiteral("Zero KB / 1 KB \u00B7 0%")},
        {"no total known", InstallState::Downloading, 5, 0, false, SteamStatusBadge::downloading,
         QStringLiteral("Downloading"), std::nullopt},
        {"12.5 of 100 GB", InstallState::Downloading, 12'500'000'000, 100'000'000'000, false,
         SteamStatusBadge::downloading, QStringLiteral("13%"), QStringLiteral("12.5 GB / 100 GB \u00B7 13%")},
        {"downloading and running shows the download", InstallState::Downloading, 1, 2, true,
         SteamStatusBadge::downloading, QStringLiteral("50%"), QStringLiteral("1 byte / 2 bytes \u00B7 50%")},
        {"running", InstallState::Installed, 0, 0, true, SteamStatusBadge::running, std::nullopt, std::nullopt},
        {"at rest", InstallState::UpdateRequired, 0, 0, false, SteamStatusBadge::none, std::nullopt, std::nullopt},
    };
    for (const BadgeRow& row : rows) {
        SCOPED_TRACE(row.name);
        SteamGame game = gameIn(row.state);
        game.bytesDownloaded = row.done;
        game.bytesToDownload = row.total;
        // The running flag is passed in beside the game, while the two texts below come from the
        // game alone and cannot depend on it.
        EXPECT_EQ(library::steamStatusBadge(game, row.running), row.badge);
        EXPECT_EQ(game.downloadBadgeText(), row.badgeText);
        EXPECT_EQ(game.downloadProgressText(), row.progressText);
    }
}

// The second argument is compared by app ID and the third by name; either match is enough, and
// both may be absent.
TEST(LibraryRules, RunningByAppIDElseExactName) {
    const SteamGame game = gameIn(InstallState::Installed);
    SteamGame other = gameIn(InstallState::Installed);
    // ID and name both change, because gameIn would otherwise give this game the same values and
    // every comparison would match.
    other.appID = 1;
    other.name = QStringLiteral("Other");
    EXPECT_TRUE(library::isRunningGame(game, game, std::nullopt));
    EXPECT_TRUE(library::isRunningGame(game, other, QStringLiteral("Cyberpunk 2077"))) << "the name decides then";
    EXPECT_FALSE(library::isRunningGame(game, other, QStringLiteral("Other")));
    EXPECT_FALSE(library::isRunningGame(game, std::nullopt, QStringLiteral("cyberpunk 2077"))) << "case counts";
    EXPECT_FALSE(library::isRunningGame(game, std::nullopt, std::nullopt));
}

TEST(LibraryRules, ContainingFolderIsThePathWithoutItsLastComponent) {
    EXPECT_EQ(library::containingFolder(QStringLiteral("/bottles/a/Game.exe")), "/bottles/a");
    // A file directly under the root keeps the slash; cutting the text at the last separator would
    // leave an empty path.
    EXPECT_EQ(library::containingFolder(QStringLiteral("/Game.exe")), "/");
}

TEST(LibraryRules, FileByteCounts) {
    // Units step at 1000, and rounding can carry into the next one: 999'499 bytes stays 999 KB,
    // while 999'500 rounds to 1000 KB and so reads 1 MB. KB values are whole, GB values keep up to
    // two decimals, and trailing zeros are dropped, as in 12.5 GB.
    const std::vector<std::pair<std::uint64_t, const char*>> rows = {{0, "Zero KB"},
                                                                     {1, "1 byte"},
                                                                     {999, "999 bytes"},
                                                                     {1000, "1 KB"},
                                                                     {1499, "1 KB"},
                                                                     {999'499, "999 KB"},
                                                                     {999'500, "1 MB"},
                                                                     {1'500'000, "1.5 MB"},
                                                                     {12'500'000'000, "12.5 GB"},
                                                                     {100'000'000'000, "100 GB"},
                                                                     {1'234'567'890, "1.23 GB"},
                                                                     {1'250'000'000'000, "1.25 TB"}};
    for (const auto& [bytes, text] : rows) EXPECT_EQ(fileByteCountText(bytes), text) << bytes;
}

TEST(LibraryRules, FiltersAndSearchFolding) {
    // The round trip alone would accept any consistent set of texts, so the two lines after it pin
    // exact ones that differ from their enumerators' names.
    for (const LibraryFilter filter : kAllLibraryFilters) EXPECT_EQ(libraryFilterFromRaw(rawValue(filter)), filter);
    EXPECT_EQ(rawValue(LibraryFilter::offlineReady), "Offline");
    EXPECT_EQ(rawValue(LibraryFilter::standalone), "Custom");
    // An enumerator's own spelling is not enough: a text that is no filter's raw value gives an
    // empty result.
    EXPECT_FALSE(libraryFilterFromRaw("all"));
    EXPECT_FALSE(showsSteamGames(LibraryFilter::steamStore));
    EXPECT_TRUE(showsSteamGames(LibraryFilter::autoTuned));

    const QString folded = librarysearch::foldFields({u"Dota 2", u"570", u"CrossOver"});
    // Normalising strips the surrounding space and line break and folds the case, so this query
    // finds the first field.
    EXPECT_TRUE(librarysearch::matches(folded, librarysearch::normalisedQuery(QStringLiteral(" DOTA\n"))));
    EXPECT_TRUE(librarysearch::matches(folded, QString()));
    // The end of "Dota 2" followed by "570" would spell this query if the fields were joined
    // without a break.
    EXPECT_FALSE(librarysearch::matches(folded, QStringLiteral("2570"))) << "never across two fields";
    // A null character makes a query of length one, so the rule that an empty query matches
    // everything does not apply to it.
    EXPECT_FALSE(librarysearch::matches(folded, QString(QChar(0))));
    // Folding has to reach beyond ASCII, since the accented capital must meet its lower-case form.
    EXPECT_TRUE(librarysearch::matches(librarysearch::foldFields({u"ÉCLAIR"}), QStringLiteral("éclair")));
}

}  // namespace
}  // namespace tolvane::app
