/*
 * Checks inspectorState, which maps one InspectorInputs value to everything the inspector column
 * shows: the main action, download share, menu, route chips, cloud badge and notes. Each test
 * fills in only the inputs it is about, leaves the others at their defaults and compares fields of
 * the returned state. The state is computed afresh on each call, so tests that reuse their inputs
 * must call again after a change.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/library/InspectorState.h"
#include "core/catalogue/GameCatalog.h"

namespace tolvane::app::library {
namespace {

// The byte counts default to zero, which stands for a download of unknown size.
SteamGame game(steam::InstallState state, std::uint64_t downloaded = 0, std::uint64_t total = 0) {
    SteamGame result;
    result.appID = 1091500;
    result.name = QStringLiteral("Cyberpunk 2077");
    result.installState = state;
    result.bytesDownloaded = downloaded;
    result.bytesToDownload = total;
    return result;
}

// Keeps the menu's order, so the comparisons check the sequence of the items as well as their
// presence.
std::vector<std::string_view> menuTitles(const InspectorState& state) {
    std::vector<std::string_view> titles;
    for (const InspectorMenuItem& item : state.menu) titles.push_back(item.title);
    return titles;
}

TEST(InspectorState, TheMainActionIsStopThenDownloadThenPlay) {
    struct Case {
        const char* name;
        steam::InstallState state;
        bool running;
        InspectorAction expected;
    };
    // Running wins even during a download. Only the downloading state leads to the download
    // action: a game that needs an update or whose state is unknown still offers play.
    const std::vector<Case> cases = {
        {"running and downloading", steam::InstallState::Downloading, true, InspectorAction::stop},
        {"running", steam::InstallState::Installed, true, InspectorAction::stop},
        {"downloading", steam::InstallState::Downloading, false, InspectorAction::download},
        {"update required", steam::InstallState::UpdateRequired, false, InspectorAction::play},
        {"unknown", steam::InstallState::Unknown, false, InspectorAction::play},
        {"installed", steam::InstallState::Installed, false, InspectorAction::play},
    };
    for (const Case& c : cases) {
        InspectorInputs inputs;
        inputs.game = game(c.state);
        inputs.running = c.running;
        EXPECT_EQ(inspectorState(inputs).action, c.expected) << c.name;
    }
}

TEST(InspectorState, TheDownloadShareRoundsHalfAwayFromZero) {
    struct Case {
        std::uint64_t downloaded;
        std::uint64_t total;
        std::optional<std::int64_t> percent;
    };
    // 125 of 1000 is 12.5 percent and becomes 13, where rounding half to even would give 12. 4 of
    // 1000 is 0.4 and becomes 0. A total of zero gives no percentage at all, which differs from
    // zero percent and avoids a division by zero.
    const std::vector<Case> cases = {{125, 1000, 13}, {4, 1000, 0}, {1000, 1000, 100}, {0, 0, std::nullopt}};
    for (const Case& c : cases) {
        InspectorInputs inputs;
        inputs.game = game(steam::InstallState::Downloading, c.downloaded, c.total);
        EXPECT_EQ(inspectorState(inputs).downloadPercent, c.percent) << c.downloaded << "/" << c.total;
    }
}

TEST(InspectorState, TheMenuFollowsTheSettingsFileTheProfileAndTheFolder) {
    struct Case {
        const char* name;
        bool target;
        bool profile;
        bool folder;
        bool optimize;
        std::vector<std::string_view> titles;
    };
    // Optimizing on play needs both a settings target and a profile, and the item for playing
    // without it appears only then. Restoring a backup and opening the config file need just the
    // target, revealing the folder needs an install folder, and the Steam store item is there in
    // every case.
    const std::vector<Case> cases = {
        {"target and profile",
         true,
         true,
         true,
         true,
         {"Play Without Optimizing", "Restore Backup", "Open in Steam Store", "Reveal Folder", "Config File"}},
        {"target without profile",
         true,
         false,
         true,
         false,
         {"Restore Backup", "Open in Steam Store", "Reveal Folder", "Config File"}},
        {"profile without target", false, true, true, false, {"Open in Steam Store", "Reveal Folder"}},
        {"no folder",
         true,
         true,
         false,
         true,
         {"Play Without Optimizing", "Restore Backup", "Open in Steam Store", "Config File"}},
        {"nothing", false, false, false, false, {"Open in Steam Store"}},
    };
    for (const Case& c : cases) {
        InspectorInputs inputs;
        inputs.game = game(steam::InstallState::Installed);
        // Without this the URL stays empty, which is what hides the Reveal Folder item.
        if (c.folder) inputs.game.installFolderURL = QUrl::fromLocalFile(QStringLiteral("/games/cp"));
        inputs.hasSettingsTarget = c.target;
        inputs.hasProfile = c.profile;
        const InspectorState state = inspectorState(inputs);
        EXPECT_EQ(state.optimizeOnPlay, c.optimize) << c.name;
        EXPECT_EQ(menuTitles(state), c.titles) << c.name;
    }
}

TEST(InspectorState, TheRouteChipsAndReasonSpeakForTheDecision) {
    InspectorInputs inputs;
    inputs.game = game(steam::InstallState::Installed);
    // The route holds the engine, the reason for it and the graphics backend, in that order.
    inputs.route = {model::EngineID::wine, routing::RouteReason::userChoice, model::GraphicsBackendID::d3dMetal};
    InspectorState state = inspectorState(inputs);
    EXPECT_EQ(state.engineChip, (InspectorChip{"Wine Engine", PillTint::accent}));
    ASSERT_TRUE(state.backendChip.has_value());
    EXPECT_EQ(*state.backendChip, (InspectorChip{"D3DMetal", PillTint::purple}));
    EXPECT_EQ(state.reason, "You chose this engine");
    // No executable has been detected yet, so a placeholder word is shown instead of an empty
    // field.
    EXPECT_EQ(state.detectedExecutable, "Auto");

    // A route without an engine still fills the engine chip, now as an orange warning, while the
    // backend chip disappears. The reason text changes with the route's reason.
    inputs.route = {std::nullopt, routing::RouteReason::noEngine, std::nullopt};
    inputs.game.detectedExecutable = QStringLiteral("Cyberpunk2077.exe");
    state = inspectorState(inputs);
    EXPECT_EQ(state.engineChip, (InspectorChip{"Unavailable", PillTint::orange}));
    EXPECT_FALSE(state.backendChip.has_value());
    EXPECT_EQ(state.reason, "No engine can run this target on this Linux machine");
    EXPECT_EQ(state.detectedExecutable, "Cyberpunk2077.exe");
}

TEST(InspectorState, TheCloudBadgeHasThreeStates) {
    // The setting is an optional bool: an unset value means that Steam's own default applies, and
    // must not be read as off.
    const std::vector<std::pair<std::optional<bool>, InspectorChip>> cases = {
        {true, {"Cloud Sync On \u00B7 Sentinel", PillTint::blue}},
        {false, {"Cloud Off \u00B7 Fast Launch", PillTint::green}},
        {std::nullopt, {"Steam Default", PillTint::secondary}}};
    for (const auto& [cloud, chip] : cases) {
        InspectorInputs inputs;
        inputs.cloudSync = cloud;
        EXPECT_EQ(inspectorState(inputs).cloudBadge, chip);
    }
}

TEST(InspectorState, NotesShowWhatIsWrittenAndNothingElse) {
    const catalogue::GameDefinition* withNote = catalogue::definition(1091500);
    ASSERT_NE(withNote, nullptr);
    // Guards the test itself: with an empty catalogue note the comparison below would prove
    // nothing.
    ASSERT_FALSE(withNote->recommendedNote.empty());
    // Works on a copy because the catalogue hands out const rows. Inputs hold only a pointer to a
    // definition, so the copy must live as long as they are used.
    catalogue::GameDefinition emptyNote = *withNote;
    emptyNote.recommendedNote.clear();

    InspectorInputs inputs;
    inputs.definition = withNote;
    InspectorState state = inspectorState(inputs);
    EXPECT_EQ(state.compatibilityNote, withNote->recommendedNote);
    EXPECT_FALSE(state.offlineNote.has_value());
    EXPECT_FALSE(state.offlineNoteDivider);
    EXPECT_TRUE(state.showsNotes());

    // A row with an empty note and an offline note: a line, then the offline note alone.
    inputs.definition = &emptyNote;
    inputs.offlineNote = "Needs a first online sign-in.";
    state = inspectorState(inputs);
    EXPECT_FALSE(state.compatibilityNote.has_value());
    EXPECT_EQ(state.offlineNote, "Needs a first online sign-in.");
    // The line depends on there being a catalogue row and an offline note, not on a compatibility
    // note being shown.
    EXPECT_TRUE(state.offlineNoteDivider);
    // Without a catalogue row, no line.
    inputs.definition = nullptr;
    EXPECT_FALSE(inspectorState(inputs).offlineNoteDivider);
    // Puts the row with the empty note back, so that the last case has a definition but no text in
    // either note.
    inputs.definition = &emptyNote;

    // Nothing written: no card at all, rather than an empty one.
    inputs.offlineNote = "";
    EXPECT_FALSE(inspectorState(inputs).showsNotes());
}

}  // namespace
}  // namespace tolvane::app::library
