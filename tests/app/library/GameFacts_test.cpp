/*
 * Checks the functions that turn a game's resolved Steam details, achievements and install state
 * into labelled rows, a subtitle, coloured pills and a main button. The tests build plain values
 * and compare what comes back, with no window or model. Details pass through detailsWith, which
 * resolves an app ID with or without a Steam info record, and labelsOf then reduces rows to their
 * labels, so presence and order are checked together. Some expectations rest on real rows of the
 * catalogue, so an edit to those rows can break a test here.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/library/GameFacts.h"
#include "core/catalogue/GameCatalog.h"

namespace tolvane::app::gamefacts {
namespace {

constexpr std::uint32_t kUnknownID = 3999999;
// A catalogue title that anti-cheat blocks, and one it does not.
constexpr std::uint32_t kBlockedID = 1085660;
constexpr std::uint32_t kPlayableID = 1091500;

// Passing no info leaves the map empty, so the details must resolve from the app ID and title
// alone. Otherwise the record is stored under the same ID that is resolved.
ResolvedSteamGameDetails detailsWith(std::uint32_t appID, std::optional<steam::AppInfoSummary> info) {
    SteamAppInfo appInfo;
    if (info) appInfo[appID] = *info;
    return ResolvedSteamGameDetails::resolve(appID, "Quiet Lantern", appInfo);
}

std::vector<std::string> labelsOf(const std::vector<FactRow>& rows) {
    std::vector<std::string> labels;
    for (const FactRow& row : rows) labels.push_back(row.label);
    return labels;
}

// Each threshold is tested from both sides: a score of 75 is green and 74 orange, 50 is still
// orange and 49 red.
TEST(GameFacts, ScoresAndReviewsTakeTheirColoursAtTheBoundaries) {
    const std::vector<std::pair<std::int64_t, PillTint>> metacritic = {
        {74, PillTint::orange}, {75, PillTint::green}, {50, PillTint::orange}, {49, PillTint::red}};
    for (const auto& [score, tint] : metacritic) EXPECT_EQ(metacriticTint(score), tint) << score;
    struct Review {
        std::int64_t percentage;
        PillTint tint;
        std::string_view symbol;
    };
    // Colour and thumb change at different points. The colour steps at 80 and 65, while the thumb
    // turns down somewhere between 70 and 68, inside the blue band, so one cannot be derived from
    // the other.
    const std::vector<Review> reviews = {
        {80, PillTint::green, "hand.thumbsup.fill"},  {79, PillTint::blue, "hand.thumbsup.fill"},
        {70, PillTint::blue, "hand.thumbsup.fill"},   {68, PillTint::blue, "hand.thumbsdown.fill"},
        {65, PillTint::blue, "hand.thumbsdown.fill"}, {64, PillTint::orange, "hand.thumbsdown.fill"}};
    for (const Review& review : reviews) {
        EXPECT_EQ(reviewTint(review.percentage), review.tint) << review.percentage;
        EXPECT_EQ(reviewThumbSymbol(review.percentage), review.symbol) << review.percentage;
    }
}

// Twelve names with a limit of five leave 12 - 5 = 7 for the suffix. A list within the limit gets
// no suffix, and no limit at all prints every name.
TEST(GameFacts, LanguagesShowFiveThenTheCountOfTheOthers) {
    std::vector<std::string> twelve;
    for (int index = 1; index <= 12; ++index) twelve.push_back("L" + std::to_string(index));
    EXPECT_EQ(languagesText(twelve, 5), "L1, L2, L3, L4, L5 +7");
    EXPECT_EQ(languagesText({"English", "German"}, 5), "English, German");
    EXPECT_EQ(languagesText(twelve, std::nullopt), "L1, L2, L3, L4, L5, L6, L7, L8, L9, L10, L11, L12");
}

TEST(GameFacts, InfoCardShowsAPublisherEqualToTheDeveloperOnce) {
    steam::AppInfoSummary info;
    info.developer = "Larian Studios";
    info.publisher = "Larian Studios";
    // Twelve entries, to show that the card applies a limit of five by itself and ends in +7.
    info.languages = {"English", "French", "German",   "Spanish", "Italian", "Polish",
                      "Russian", "Korean", "Japanese", "Turkish", "Czech",   "Thai"};
    const std::vector<FactRow> same = infoCardFacts(detailsWith(kUnknownID, info));
    EXPECT_EQ(labelsOf(same), (std::vector<std::string>{"Developer", "Genre", "Platforms", "Languages"}));
    EXPECT_EQ(same.back().value, "English, French, German, Spanish, Italian +7");
    // With no developer to equal, the same publisher now earns its own row, and that row comes
    // first.
    info.developer.reset();
    const std::vector<FactRow> publisherOnly = infoCardFacts(detailsWith(kUnknownID, info));
    EXPECT_EQ(publisherOnly.front(), (FactRow{"Publisher", "Larian Studios"}));
    // Without a Steam record the genre and platform rows still appear, while the developer and
    // language rows drop out.
    const std::vector<FactRow> noInfo = infoCardFacts(detailsWith(kUnknownID, std::nullopt));
    EXPECT_EQ(labelsOf(noInfo), (std::vector<std::string>{"Genre", "Platforms"}));
}

// Text and bar differ only at zero progress, where the text is muted but the bar keeps the accent.
// With 12 of 40 the share is 0.3 and the text takes the accent; at 20 of 40, exactly half, both
// are green.
TEST(GameFacts, CompletionColoursFollowTheShareUnlocked) {
    steam::SteamAchievementProgress progress;
    progress.totalCount = 40;
    progress.unlockedCount = 0;
    EXPECT_EQ(completionTextTint(progress), PillTint::secondary);
    EXPECT_EQ(completionBarTint(progress), PillTint::accent);
    progress.unlockedCount = 12;
    EXPECT_EQ(completionTextTint(progress), PillTint::accent);
    EXPECT_DOUBLE_EQ(completionFraction(progress), 0.3);
    progress.unlockedCount = 20;
    EXPECT_EQ(completionTextTint(progress), PillTint::green);
    EXPECT_EQ(completionBarTint(progress), PillTint::green);
    // The unlocked count is still 20 here, so a plain division would give infinity; a total of
    // zero must yield 0.
    progress.totalCount = 0;
    EXPECT_EQ(completionFraction(progress), 0);
}

TEST(GameFacts, AtMostSixUnlockedAchievementsBecomePills) {
    steam::SteamAchievementProgress progress;
    // The remainder test locks only indices 1 and 7, leaving ten unlocked of twelve. That is more
    // than the cap of six, so the pills are 0, 2, 3, 4, 5 and 6.
    for (int index = 0; index < 12; ++index) {
        progress.items.push_back(
            {"A" + std::to_string(index), "Title " + std::to_string(index), "", index % 6 != 1, std::nullopt});
    }
    const std::vector<GamePill> pills = unlockedAchievementPills(progress);
    ASSERT_EQ(pills.size(), 6U);
    EXPECT_EQ(pills.front(), (GamePill{"Title 0", "checkmark.circle.fill", PillTint::yellow}));
    // The locked ones (1 and 7) are skipped, the order kept.
    EXPECT_EQ(pills[1].label, "Title 2");
    EXPECT_EQ(pills.back().label, "Title 6");
    // With nothing unlocked the result is empty; locked achievements never fill the free places.
    for (steam::SteamAchievementItem& item : progress.items) item.unlocked = false;
    EXPECT_TRUE(unlockedAchievementPills(progress).empty());
}

SteamGame bottleGame(std::uint32_t appID, steam::InstallState state, std::uint64_t size = 0) {
    SteamGame game;
    game.appID = appID;
    game.name = QStringLiteral("Quiet Lantern");
    game.installState = state;
    game.sizeBytes = size;
    return game;
}

// Running is decided first, so even a blocked game can be stopped. A blocked definition comes next
// and removes the button whether or not the game is installed. After that only a finished install
// gives play; a download in progress still gives install.
TEST(GameFacts, TheModalsFirstButtonFollowsInstallRunningAndAntiCheat) {
    const catalogue::GameDefinition* blocked = catalogue::definition(kBlockedID);
    const catalogue::GameDefinition* playable = catalogue::definition(kPlayableID);
    ASSERT_NE(blocked, nullptr);
    ASSERT_NE(playable, nullptr);
    const SteamGame installed = bottleGame(kPlayableID, steam::InstallState::Installed);
    const SteamGame downloading = bottleGame(kPlayableID, steam::InstallState::Downloading);
    // A null game stands for one that is not in the bottle, and a null definition for one without
    // a catalogue row. The blocked cases reuse the playable game's record, so the definition
    // passed in must decide the block, not the record's app ID.
    struct Case {
        const char* name;
        const SteamGame* game;
        bool running;
        const catalogue::GameDefinition* definition;
        DetailPrimaryAction expected;
    };
    const std::vector<Case> cases = {
        {"catalogue only", nullptr, false, playable, DetailPrimaryAction::install},
        {"no catalogue row, not installed", nullptr, false, nullptr, DetailPrimaryAction::install},
        {"installed and playable", &installed, false, playable, DetailPrimaryAction::play},
        {"installed but downloading", &downloading, false, playable, DetailPrimaryAction::install},
        {"running", &installed, true, playable, DetailPrimaryAction::stop},
        {"blocked, not installed", nullptr, false, blocked, DetailPrimaryAction::none},
        {"blocked, installed", &installed, false, blocked, DetailPrimaryAction::none},
        {"blocked, running", &installed, true, blocked, DetailPrimaryAction::stop},
    };
    for (const Case& c : cases) EXPECT_EQ(detailPrimaryAction(c.game, c.running, c.definition), c.expected) << c.name;
}

TEST(GameFacts, TheModalsRowsAndSubtitleSkipWhatIsMissing) {
    // A catalogue title known only from the catalogue.
    const ResolvedSteamGameDetails catalogueOnly = detailsWith(kPlayableID, std::nullopt);
    // A default context has no installed game and no play time, so the size and playtime rows must
    // be absent.
    const DetailContext nothing;
    EXPECT_EQ(labelsOf(detailFacts(catalogueOnly, nothing)),
              (std::vector<std::string>{"Genres", "Platforms", "Engine & API", "Recommended RAM", "Steam App ID"}));
    // The indices 2 and 3 rely on the label order asserted just above.
    EXPECT_EQ(detailFacts(catalogueOnly, nothing)[2].value, "REDengine 4 \u00B7 DX12");
    EXPECT_EQ(detailFacts(catalogueOnly, nothing)[3].value, "16 GB+ System Memory");
    EXPECT_EQ(detailSubtitle(catalogueOnly, nothing), "RPG");

    steam::AppInfoSummary info;
    info.developer = "CD PROJEKT RED";
    info.releaseTimestamp = 1607040000;  // 4 December 2020
    info.languages = {"English", "Polish"};
    const ResolvedSteamGameDetails known = detailsWith(kPlayableID, info);
    // Sizes are shown in decimal units: 65,000,000,000 bytes reads as 65 GB, where units of 1024
    // would give about 60.5.
    const SteamGame installed = bottleGame(kPlayableID, steam::InstallState::Installed, 65'000'000'000);
    // The context keeps a pointer to the installed game, so that game must outlive it. The 125
    // minutes are 125 / 60 = 2.08 hours, shown as 2.1, and the 30 are the minutes of the last two
    // weeks.
    DetailContext context{&installed, 125, 30};
    EXPECT_EQ(detailSubtitle(known, context), "CD PROJEKT RED \u00B7 2020 \u00B7 RPG \u00B7 65 GB");
    const std::vector<FactRow> rows = detailFacts(known, context);
    EXPECT_EQ(labelsOf(rows), (std::vector<std::string>{"Developer", "Release Date", "Genres", "Platforms",
                                                        "Engine & API", "Recommended RAM", "Install Size",
                                                        "Your Playtime", "Steam App ID", "Languages"}));
    EXPECT_EQ(rows[7].value, "2.1 hrs (30 min in last 2 weeks)");
    EXPECT_EQ(rows[8].value, "1091500");
    EXPECT_EQ(rows[9].value, "English, Polish");
    // Play time without a Steam record carries no parenthesis; under a minute there is no row.
    context.twoWeekMinutes = 0;
    EXPECT_EQ(detailFacts(known, context)[7].value, "2.1 hrs");
    context.playMinutes = 0;
    // Once the playtime row is gone, the app ID moves up from index 8 to index 7.
    EXPECT_EQ(labelsOf(detailFacts(known, context))[7], "Steam App ID");
    EXPECT_FALSE(playtimeText(0).has_value());
}

}  // namespace
}  // namespace tolvane::app::gamefacts
