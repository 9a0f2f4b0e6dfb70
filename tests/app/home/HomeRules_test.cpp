/*
 * Feeds hand-built spotlight entries and small literal inputs through the home page's rules and
 * compares the texts, icons, tints and actions that come back. An entry joins two optional halves,
 * a catalogue definition and an installed Steam game, and the tables vary which halves are present
 * to show which one decides each answer. The definitions are looked up in the real catalogue, so
 * editing one of the rows used here can change an expected text. The tests share no mutable state
 * and can run in any order.
 */
#include "app/home/HomeRules.h"

#include <gtest/gtest.h>

#include "app/home/ShelfFilter.h"
#include "core/catalogue/GameCatalog.h"

namespace tolvane::app::home {
namespace {

using importer::ImportedGameKind;

// A missing row is recorded as a failure and still returned as null, because GoogleTest's ASSERT
// macros cannot be used in a function that returns a value. The entry helper would then build a
// title unknown to the catalogue, so look for this failure first when several cases break
// together.
const catalogue::GameDefinition* row(std::uint32_t appID) {
    const catalogue::GameDefinition* definition = catalogue::definition(appID);
    EXPECT_NE(definition, nullptr) << appID;
    return definition;
}

// Blocked (ARC Raiders), verified here (Red Dead Redemption 2), a native macOS port (Baldur's Gate 3), a native
// port with a Linux build (Stardew Valley), supported (Cyberpunk 2077).
const catalogue::GameDefinition* blocked() { return row(1808500); }
const catalogue::GameDefinition* verified() { return row(1174180); }
const catalogue::GameDefinition* macPort() { return row(1086940); }
const catalogue::GameDefinition* native() { return row(413150); }
const catalogue::GameDefinition* supported() { return row(1091500); }

// The defaults describe an installed game whose size is 0, which the size-dependent rules treat
// differently from a known size. The engine set here shows up only for an entry without a
// definition, since a catalogue engine takes precedence.
SteamGame steamGame(const char* name, steam::InstallState state = steam::InstallState::Installed,
                    std::uint64_t size = 0) {
    SteamGame game;
    game.appID = 7;
    game.name = QString::fromUtf8(name);
    game.installState = state;
    game.sizeBytes = size;
    game.sourceEngine = QStringLiteral("Source 2");
    return game;
}

// Without a definition the ID falls back to 7, the same as the game made by steamGame. With both
// halves present the entry carries the catalogue's ID while the installed game keeps 7, so these
// cases do not depend on the two IDs being equal.
SpotlightEntry entry(const catalogue::GameDefinition* definition, std::optional<SteamGame> installed = std::nullopt) {
    return {definition != nullptr ? definition->appID : 7u, QStringLiteral("Title"), std::move(installed), definition};
}

// The pill, the platform label and the engine tag are checked on the same entries because each
// picks its source separately. The engine, for instance, comes from the definition, then from the
// installed game, then from a fixed text.
TEST(HomeRules, ScorePillAndTexts) {
    struct Case {
        const char* name;
        SpotlightEntry entry;
        const char* caption;
        const char* metric;
        PillTint tint;
        const char* platform;
        const char* engine;
    };
    // Blocking wins over being installed: the first case has an installed game and still gets the
    // orange pill. A native Linux build gives the cyan pill, while a port for macOS alone is
    // scored like an ordinary verified title and differs only in its platform label.
    const std::vector<Case> cases = {
        {"blocked, even installed", entry(blocked(), steamGame("ARC")), "Anti-Cheat", "Cloud", PillTint::orange, "DX12",
         "Unreal Engine 5"},
        {"native port", entry(native()), "Native Linux", "120 FPS", PillTint::cyan, "Native Linux", "MonoGame"},
        {"a macOS port is no build for here", entry(macPort()), "Verified", "Ready", PillTint::green,
         "Native (macOS only)", "Divinity 4.0"},
        {"verified here, not installed", entry(verified()), "Verified", "60+ FPS", PillTint::green, "DX12", "RAGE"},
        {"supported and installed", entry(supported(), steamGame("CP")), "Installed", "Ready", PillTint::green, "DX12",
         "REDengine 4"},
        {"unknown to the catalogue", entry(nullptr, steamGame("Indie")), "Installed", "Ready", PillTint::green, "Steam",
         "Source 2"},
        {"nothing known", entry(nullptr), "Verified", "Ready", PillTint::green, "Steam", "CrossOver"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The parentheses around the braced value keep its commas from being read as separators
        // between macro arguments.
        EXPECT_EQ(c.entry.score(), (ScorePill{c.caption, c.metric, c.tint}));
        EXPECT_EQ(c.entry.platformLabel(), QString::fromUtf8(c.platform));
        EXPECT_EQ(c.entry.engineTag(), QString::fromUtf8(c.engine));
    }
}

TEST(HomeRules, SummaryText) {
    // The size of 5 bytes is deliberate: the entry also qualifies for the installed text, so the
    // result shows that the catalogue's note is preferred.
    EXPECT_EQ(entry(verified(), steamGame("RDR2", steam::InstallState::Installed, 5)).summaryText(),
              QString::fromStdString(verified()->recommendedNote));
    // Sizes use decimal units: 1,500,000 / 1,000,000 gives 1.5 MB, where binary units would give
    // about 1.4.
    EXPECT_EQ(entry(nullptr, steamGame("Indie", steam::InstallState::Installed, 1'500'000)).summaryText(),
              QStringLiteral("Installed in your Steam bottle (1.5 MB). Click Play to launch with Tolvane's calibrated "
                             "settings and background FPS tracking."));
    // Installed with a size of 0 falls through to the third text.
    EXPECT_EQ(entry(nullptr, steamGame("Indie")).summaryText(),
              QStringLiteral("Ready to install through Steam and optimize automatically for your Linux machine's "
                             "measured hardware profile."));
    // An unknown size gives no text instead of "0 MB". QString treats null and empty as equal, so
    // this checks only that the text is empty.
    EXPECT_EQ(entry(nullptr, steamGame("Indie")).sizeText(), QString());
}

TEST(HomeRules, FooterHints) {
    model::GameProfile profile;
    profile.resolution = "2560x1440";
    profile.qualityTier = "High";
    const auto arm = model::CPUArchitecture::arm64;
    const auto intel = model::CPUArchitecture::x86_64;
    struct Case {
        const char* name;
        SpotlightEntry entry;
        std::int64_t minutes;
        std::optional<model::GameProfile> profile;
        model::CPUArchitecture architecture;
        const char* text;
        std::string_view symbol;
        PillTint tint;
    };
    // The cases follow the order of choice: blocked, then a saved profile, then an installed size,
    // then the machine's description. The first case passes a profile and still gets the
    // anti-cheat text. Play time is appended where there is some, so 90 minutes adds "1.5 hrs" and
    // 0 adds nothing. The profile's plain "x" becomes a multiplication sign, and 12,500,000,000
    // bytes read as 12.5 GB.
    const std::vector<Case> cases = {
        {"blocked, with a profile", entry(blocked(), steamGame("ARC")), 90, profile, arm,
         "Kernel anti-cheat \u00B7 Cloud only \u00B7 1.5 hrs", "exclamationmark.shield.fill", PillTint::orange},
        {"profile with a multiplication sign", entry(supported()), 90, profile, arm,
         "2560\u00D71440 \u00B7 High \u00B7 1.5 hrs", "sparkles", PillTint::secondary},
        {"installed size", entry(nullptr, steamGame("Indie", steam::InstallState::Installed, 12'500'000'000)), 0,
         std::nullopt, arm, "12.5 GB", "checkmark.circle.fill", PillTint::green},
        {"installed with a size of 0", entry(nullptr, steamGame("Indie")), 59, std::nullopt, arm,
         "ARM64 Linux \u00B7 CrossOver \u00B7 59 min", "checkmark.circle.fill", PillTint::green},
        {"Intel", entry(supported()), 0, std::nullopt, intel, "x86-64 Linux \u00B7 DXVK", "sparkles",
         PillTint::secondary},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(spotlightFooterHint(c.entry, c.minutes, c.profile, c.architecture),
                  (FooterHint{QString::fromUtf8(c.text), c.symbol, c.tint}));
    }
}

TEST(HomeRules, PrimaryActionsAndTheirFaces) {
    const std::optional<QString> running = QStringLiteral("Running Game");
    const std::optional<QString> other = QStringLiteral("Other Game");
    struct Case {
        const char* name;
        SpotlightEntry entry;
        std::optional<QString> running;
        PrimaryAction spotlight;
        PrimaryAction row;
    };
    // Stop is decided first, by an exact match of the running name with the installed game's name.
    // The spotlight and the list row part ways in one case, a blocked game that is still
    // downloading: the spotlight offers Steam because the game is not playable yet, while the row
    // goes to Details because an installed record exists. A required update still counts as
    // playable.
    const std::vector<Case> cases = {
        {"running and blocked: Stop before Details", entry(blocked(), steamGame("Running Game")), running,
         PrimaryAction::stop, PrimaryAction::stop},
        {"another game runs", entry(supported(), steamGame("Running Game")), other, PrimaryAction::play,
         PrimaryAction::play},
        {"names compare exactly", entry(supported(), steamGame("running game")), running, PrimaryAction::play,
         PrimaryAction::play},
        {"blocked and playable", entry(blocked(), steamGame("ARC")), std::nullopt, PrimaryAction::details,
         PrimaryAction::details},
        {"still downloading", entry(supported(), steamGame("CP", steam::InstallState::Downloading)), std::nullopt,
         PrimaryAction::getOnSteam, PrimaryAction::getOnSteam},
        {"downloading and blocked", entry(blocked(), steamGame("ARC", steam::InstallState::Downloading)), std::nullopt,
         PrimaryAction::getOnSteam, PrimaryAction::details},
        {"update required", entry(supported(), steamGame("CP", steam::InstallState::UpdateRequired)), std::nullopt,
         PrimaryAction::play, PrimaryAction::play},
        {"blocked catalogue entry", entry(blocked()), std::nullopt, PrimaryAction::getOnSteam,
         PrimaryAction::getOnSteam},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(spotlightPrimaryAction(c.entry, c.running), c.spotlight);
        EXPECT_EQ(listRowAction(c.entry, c.running), c.row);
    }
    EXPECT_EQ(primaryButtonFace(PrimaryAction::play, true),
              (PrimaryButtonFace{QStringLiteral("Starting\u2026"), "hourglass", false}));
    EXPECT_EQ(primaryButtonFace(PrimaryAction::play, false),
              (PrimaryButtonFace{QStringLiteral("Play"), "play.fill", true}));
    // A pending start alters only the Play button. The other actions must stay enabled with the
    // same flag set, or a running game could not be stopped while another start is pending.
    for (const PrimaryAction action : {PrimaryAction::stop, PrimaryAction::details, PrimaryAction::getOnSteam}) {
        EXPECT_TRUE(primaryButtonFace(action, true).enabled) << rawValue(action);
    }
}

TEST(HomeRules, CardPrimaryTapAndStatusIcon) {
    // The order matters: tapping a card reports the position in this list, so the native title is
    // expected at 1. Cards outside the list report -1.
    const std::vector<SpotlightEntry> spotlight = {entry(verified()), entry(native())};
    struct Case {
        const char* name;
        SpotlightEntry entry;
        CardPrimary primary;
        TapAction tap;
        StatusIcon status;
    };
    // The three rules ask different questions of one entry. A downloading game shows the green
    // check and opens in the library because it has an installed record, yet its button still
    // installs because it is not playable. The spotlight is looked up before the installed record,
    // as the installed native title shows. The uninstalled native case needs a row of its own,
    // since the one from native() is in the spotlight and would move it instead.
    const std::vector<Case> cases = {
        {"blocked and installed",
         entry(blocked(), steamGame("ARC")),
         {CardAction::selectInLibrary, "exclamationmark.shield.fill"},
         {TapAction::selectInLibrary, -1},
         {"exclamationmark.shield.fill", PillTint::orange, false}},
        {"blocked, not installed",
         entry(blocked()),
         {CardAction::install, "exclamationmark.shield.fill"},
         {TapAction::inspect, -1},
         {"exclamationmark.shield.fill", PillTint::orange, false}},
        {"playable",
         entry(supported(), steamGame("CP")),
         {CardAction::play, "play.fill"},
         {TapAction::selectInLibrary, -1},
         {"checkmark.circle.fill", PillTint::green, false}},
        {"downloading",
         entry(supported(), steamGame("CP", steam::InstallState::Downloading)),
         {CardAction::install, "arrow.down"},
         {TapAction::selectInLibrary, -1},
         {"checkmark.circle.fill", PillTint::green, false}},
        {"in the spotlight",
         entry(native(), steamGame("Stardew")),
         {CardAction::play, "play.fill"},
         {TapAction::moveSpotlight, 1},
         {"checkmark.circle.fill", PillTint::green, false}},
        {"native, not installed",
         entry(row(1627720)),
         {CardAction::install, "arrow.down"},
         {TapAction::inspect, -1},
         {"apple.logo", PillTint::secondary, true}},
        {"unknown, not installed",
         entry(nullptr),
         {CardAction::install, "arrow.down"},
         {TapAction::inspect, -1},
         {"gamecontroller.fill", PillTint::secondary, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(cardPrimary(c.entry), c.primary);
        EXPECT_EQ(tapAction(c.entry, spotlight), c.tap);
        EXPECT_EQ(statusIcon(c.entry), c.status);
    }
}

TEST(HomeRules, BadgesRanksAndHover) {
    EXPECT_TRUE(isTopRank(3));
    EXPECT_FALSE(isTopRank(4));
    // Either of the first two flags is enough to show the strip.
    EXPECT_FALSE(showsTopStrip(false, false, false));
    EXPECT_TRUE(showsTopStrip(false, true, false));
    EXPECT_TRUE(showsTopStrip(true, false, false));
    EXPECT_FALSE(showsSaveButton(false, false));
    EXPECT_TRUE(showsSaveButton(false, true));
    // The badge needs both numbers above zero, so neither a game with nothing unlocked nor one
    // with an unknown total shows it.
    EXPECT_FALSE(showsAchievementBadge(0, 300));
    EXPECT_FALSE(showsAchievementBadge(3, 0));
    EXPECT_TRUE(showsAchievementBadge(1, 300));
    // Leaving card A after the pointer entered card B keeps B; leaving the hovered card clears it.
    EXPECT_EQ(hoverKeyAfterLeaving(QStringLiteral("steam-2"), QStringLiteral("steam-1")), QStringLiteral("steam-2"));
    EXPECT_EQ(hoverKeyAfterLeaving(QStringLiteral("steam-1"), QStringLiteral("steam-1")), QString());
    // The count never drops below one, however narrow the width. The second column appears exactly
    // between 525 and 526, so a change to card width or spacing moves this boundary.
    EXPECT_EQ(galleryColumns(100), 1);
    EXPECT_EQ(galleryColumns(525), 1);
    EXPECT_EQ(galleryColumns(526), 2);
    EXPECT_EQ(galleryColumns(1200), 4);
    EXPECT_EQ(playtimeText(0), QString());
    EXPECT_EQ(playtimeText(59), QStringLiteral("59 min"));
    // The singular goes by the minutes, not by the rounded number: 60 gives "1.0 hr", while 61 /
    // 60 = 1.02 also rounds to 1.0 but reads "hrs".
    EXPECT_EQ(playtimeText(60), QStringLiteral("1.0 hr"));
    EXPECT_EQ(playtimeText(61), QStringLiteral("1.0 hrs"));
}

TEST(HomeRules, ImportedGameKeysAndCaptions) {
    importer::ImportedGame game;
    game.targetPath = "/Games/Classic/../Classic/./Shooter.EXE";
    importer::ImportedGame same;
    same.targetPath = "/games/classic/shooter.exe";
    // The key is made from a normalised, lower-cased path: "Classic/.." and "." drop out and
    // "Shooter.EXE" becomes "shooter.exe". Two spellings of one file therefore share a key.
    EXPECT_EQ(importedGameKey(game), importedGameKey(same));
    EXPECT_EQ(importedGameKey(same), QStringLiteral("local:/games/classic/shooter.exe"));
    EXPECT_EQ(importedHoverKey(game), QStringLiteral("imported-") + QString::fromStdString(game.id.text()));
    // The prefix "imported-" has 9 characters and the ID's text 36. The next check upper-cases the
    // ID and expects no change, so its hex letters must already be capitals.
    EXPECT_EQ(importedHoverKey(game).size(), 9 + 36);
    EXPECT_EQ(importedHoverKey(game).mid(9).toUpper(), importedHoverKey(game).mid(9));

    struct Case {
        ImportedGameKind kind;
        std::optional<std::string> system;
        const char* caption;
        bool shown;
    };
    // Installers fall back to the "Local .exe" caption but are kept off the home page. A console
    // game prefers its system's name and uses a fixed caption when it has none.
    const std::vector<Case> cases = {
        {ImportedGameKind::windowsGame, std::nullopt, "Local .exe", true},
        {ImportedGameKind::windowsInstaller, std::nullopt, "Local .exe", false},
        {ImportedGameKind::macApp, std::nullopt, "Linux", true},
        {ImportedGameKind::macInstaller, std::nullopt, "Local .exe", false},
        {ImportedGameKind::consoleGame, std::nullopt, "Zovavov", true},
        {ImportedGameKind::consoleGame, std::string("Game Boy"), "Game Boy", true},
    };
    for (const Case& c : cases) {
        // One game object serves all cases, so both fields are assigned on each pass and no system
        // name carries over from the case before.
        game.kind = c.kind;
        game.consoleSystemName = c.system;
        EXPECT_EQ(kindCaption(game), QString::fromUtf8(c.caption)) << c.caption;
        EXPECT_EQ(isShownOnHome(c.kind), c.shown) << c.caption;
    }
    game.title = "Same Title";
    // The running title is compared with its case, and no running game matches nothing.
    EXPECT_TRUE(isRunningImported(game, QStringLiteral("Same Title")));
    EXPECT_FALSE(isRunningImported(game, QStringLiteral("same title")));
    EXPECT_FALSE(isRunningImported(game, std::nullopt));
}

TEST(HomeRules, ShelfAndLayoutTexts) {
    // Both parsers want the exact spelling, but the shelf names are capitalised and the layout
    // names are lower case. An unknown text gives no value instead of a default, leaving the
    // choice to the caller.
    EXPECT_EQ(shelfFilterFromText("Most Played"), ShelfFilter::mostPlayed);
    EXPECT_EQ(shelfFilterFromText("Top Picks"), ShelfFilter::picks);
    EXPECT_EQ(shelfFilterFromText("all"), std::nullopt);
    EXPECT_EQ(galleryLayoutFromText("list"), GalleryLayout::list);
    EXPECT_EQ(galleryLayoutFromText("List"), std::nullopt);
    // A section's heading is separate from the text that selects it: "Top Picks" is parsed above,
    // while its heading reads "Top Linux Picks".
    EXPECT_EQ(sectionTitle(ShelfFilter::installed), "Installed on Linux");
    EXPECT_EQ(sectionTitle(ShelfFilter::picks), "Top Linux Picks");
}

}  // namespace
}  // namespace tolvane::app::home
