/*
 * Pins down how the catalogue's record types behave: where a settings file sits inside a bottle,
 * how definitions and per-game overrides go to JSON and back, how closed sets of texts are read,
 * and what each launch phase shows. Several tests fetch real rows through definition(appID), which
 * yields a pointer, so the IDs used here must stay in the catalogue. The tests share no state and
 * need no order.
 */
#include <gtest/gtest.h>

#include "core/catalogue/DiscoveryFilters.h"
#include "core/catalogue/GameCatalog.h"
#include "core/catalogue/LaunchPhase.h"
#include "core/catalogue/PerGameOverride.h"
#include "core/json/JsonReader.h"
#include "core/model/JsonDecoding.h"

namespace tolvane::catalogue {
namespace {

TEST(CatalogueRecords, SettingsPathInsideTheBottle) {
    const GameDefinition* fallout = definition(377160);
    ASSERT_NE(fallout, nullptr);
    const std::filesystem::path bottle = "/bottles/Steam";
    // The result is optional, so this comparison also fails when no path comes back. The bottle's
    // user name becomes the folder under users, and the rest comes from the row's relative path.
    EXPECT_EQ(fallout->resolvedSettingsPath(bottle, "crossover"),
              bottle / "drive_c" / "users" / "crossover" / "Documents" / "My Games" / "Fallout4" / "Fallout4Prefs.ini");

    // definition() hands out a pointer to const, so the row is copied before its path is changed.
    GameDefinition game = *fallout;
    // Neither a path that starts with a placeholder nor a registry key names a file under the
    // user's folder, so both must give no path instead of a wrong one.
    for (const char* path : {"<game>/settings.ini", "HKCU\\Software\\Game"}) {
        game.relativeSettingsPath = path;
        EXPECT_FALSE(game.resolvedSettingsPath(bottle, "crossover")) << path;
    }
    game.relativeSettingsPath.reset();
    EXPECT_FALSE(game.resolvedSettingsPath(bottle, "crossover"));
    // The user name is one folder level and can never climb out of the bottle.
    for (const char* user : {"", ".", "..", "../../home", "a/b", "a\\b"}) {
        // Both kinds of slash are refused. A backslash is an ordinary character in a Linux file
        // name, but Windows programs read it as a separator.
        EXPECT_FALSE(fallout->resolvedSettingsPath(bottle, user)) << user;
    }
}

TEST(CatalogueRecords, AutomaticSettingsNeedFormatAndPath) {
    EXPECT_FALSE(definition(292030)->supportsAutoSettings());   // a path but no format
    EXPECT_FALSE(definition(1627720)->supportsAutoSettings());  // a format but no path
    EXPECT_TRUE(definition(1174180)->supportsAutoSettings());
}

TEST(CatalogueRecords, DefinitionJsonRoundTrip) {
    // One row has a settings path and the other has none, so the round trip covers an optional
    // field both present and absent.
    for (std::uint32_t appID : {1174180u, 570u}) {
        const GameDefinition& game = *definition(appID);
        EXPECT_EQ(GameDefinition::fromJson(game.toJson()), game);
    }
    const json::JsonValue dota = definition(570)->toJson();
    // An absent optional is left out of the object altogether; get() returns a null pointer for a
    // key that is not there.
    EXPECT_EQ(dota.get("relativeSettingsPath"), nullptr);
    EXPECT_EQ(dota.get("status")->as_str(), "native-preferred");
    // A record written before the Linux flag reads as one without a Linux build.
    json::JsonValue older = json::JsonValue::object();
    // Copies all members but one into a new object. The next test expects 570 to have a native
    // build here, so the false read back below comes from the missing key and not from the row.
    for (const json::JsonMember& member : *dota.as_object()) {
        if (member.key != "nativeLinuxAvailable") older.add(member.key, member.value);
    }
    EXPECT_FALSE(GameDefinition::fromJson(older).nativeLinuxAvailable);
}

// A native port is a build for this system only when Steam ships one for it; a macOS port keeps its own name.
TEST(CatalogueRecords, OnlyALinuxBuildIsANativeBuildHere) {
    struct Row {
        std::uint32_t appID;
        bool native;
        const char* badge;
    };
    // The rows with a macOS port must report no native build and still keep a badge of their own.
    // The last row has no port badge at all and shows the plain label of a supported title.
    for (const Row& row : {Row{413150, true, "Native Linux Port"}, Row{570, true, "Native Linux Port"},
                           Row{1086940, false, "Native macOS Port"}, Row{1145350, false, "Native macOS Port"},
                           Row{1091500, false, "Linux Ready"}}) {
        const GameDefinition& game = *definition(row.appID);
        EXPECT_EQ(game.hasNativeHostBuild(), row.native) << game.title;
        EXPECT_EQ(game.statusBadge(), row.badge) << game.title;
    }
}

// Absent arguments and blank arguments are separate inputs that must both end in an empty word
// list.
struct ArgsCase {
    std::optional<std::string> arguments;
    std::vector<std::string> words;
};

TEST(CatalogueRecords, LaunchArgumentWords) {
    // Arguments are split at runs of white space and nothing else. Quotes do not group, so "My
    // Game" in quotes becomes two words, each keeping its own quote mark. The no-break space
    // U+00A0 and the ideographic space U+3000 separate words too, which a split on ASCII blanks
    // alone would miss.
    const std::vector<ArgsCase> cases{
        {"  -dx12\t -windowed\n", {"-dx12", "-windowed"}},
        {"   ", {}},
        {std::nullopt, {}},
        {"\"My Game\" -x", {"\"My", "Game\"", "-x"}},
        {"-a\u00a0-b\u3000", {"-a", "-b"}},
    };
    for (const ArgsCase& test : cases) {
        PerGameOverride override;
        override.customLaunchArguments = test.arguments;
        EXPECT_EQ(override.trimmedArgs(), test.words) << test.arguments.value_or("(absent)");
        // Emptiness follows the split words and not the raw text: an override that holds only
        // blanks as arguments counts as empty.
        EXPECT_EQ(override.isEmpty(), test.words.empty());
    }
}

TEST(CatalogueRecords, OverrideEmptiness) {
    EXPECT_TRUE(PerGameOverride{}.isEmpty());
    PerGameOverride emptyResolution;
    // An empty resolution is still a value that was set, so the override is not empty. Only the
    // launch arguments are judged by their content.
    emptyResolution.resolution = "";
    EXPECT_FALSE(emptyResolution.isEmpty());
    PerGameOverride backendOnly;
    backendOnly.graphicsBackend = model::GraphicsBackendID::dxmt;
    EXPECT_FALSE(backendOnly.isEmpty());
}

TEST(CatalogueRecords, OverrideJson) {
    PerGameOverride override;
    override.refreshRateHz = 120;
    override.graphicsBackend = model::GraphicsBackendID::dxmt;
    // The JSON is compared as text, so both the key order and the absence of unset fields are part
    // of what is checked.
    EXPECT_EQ(override.toJson().to_json_string(), R"({"refreshRateHz":120,"graphicsBackend":"dxmt"})");

    // The values are given by position, so a field added or moved in PerGameOverride shifts them.
    // The empty text and the false are there on purpose: both must come back as set values, not as
    // absent ones.
    PerGameOverride full{"2560x1440",
                         "FSR 2 Quality",
                         "",
                         60,
                         false,
                         "-dx12",
                         model::EngineID::vm,
                         model::GraphicsBackendID::tltr,
                         PictureQualityMode::batteryQuiet};
    EXPECT_EQ(PerGameOverride::fromJson(full.toJson()), full);

    EXPECT_TRUE(PerGameOverride::fromJson(*json::try_parse_json("{}")).isEmpty());
    // An explicit null reads the same as a missing key.
    EXPECT_TRUE(PerGameOverride::fromJson(*json::try_parse_json(R"({"resolution":null})")).isEmpty());
    // Each text is valid JSON, so the parse succeeds and the error comes from decoding: an unknown
    // mode, a number in quotes, an engine text that does not match exactly, a number in place of a
    // boolean, and an array in place of an object.
    for (const char* bad : {R"({"pictureMode":"cinema"})", R"({"refreshRateHz":"120"})",
                            R"({"preferredEngine":"Wine"})", R"({"fillScreen":1})", "[]"}) {
        EXPECT_THROW(PerGameOverride::fromJson(*json::try_parse_json(bad)), model::DecodeError) << bad;
    }
}

TEST(CatalogueRecords, ClosedSetsReadOnlyExactTexts) {
    // The stored text differs from the enumerator's name, and only the stored text is accepted.
    // The enumerator's spelling on the next line gives nothing.
    EXPECT_EQ(compatibilityStatusFromText("blocked-anticheat"), CompatibilityStatus::blockedAntiCheat);
    EXPECT_FALSE(compatibilityStatusFromText("blockedAntiCheat"));
    EXPECT_EQ(badgeLabel(CompatibilityStatus::supported), "Linux Ready");
    EXPECT_EQ(gameGenreFromText("Sandbox & Indie"), GameGenre::sandbox);
    EXPECT_FALSE(gameGenreFromText("sandbox"));
    EXPECT_EQ(gameCollectionFilterFromText("Classic .exe & Local"), GameCollectionFilter::classicLocal);
    EXPECT_EQ(symbol(GameControlFilter::keyboardMouse), "keyboard");
    EXPECT_EQ(pictureQualityModeFromText("proMotion120"), PictureQualityMode::proMotion120);
    EXPECT_EQ(patchers::configFormatFromText("reEngineINI"), patchers::ConfigFormat::reEngineINI);
    EXPECT_FALSE(patchers::configFormatFromText("reengineini"));
}

TEST(CatalogueRecords, LaunchPhaseTexts) {
    using P = LaunchPhase;
    struct PhaseCase {
        LaunchPhase phase;
        std::string label;
        double progress;
        bool active;
    };
    // Progress and activity are independent. Running stands at 1.0 but is no longer active, while
    // Stalled at 0.85 still is. Stalled builds its label from the second of its three texts, and
    // Failed shows its message unchanged.
    const std::vector<PhaseCase> cases{
        {{P::Idle{}}, "Ready", 0, false},
        {{P::Preflight{"Hades"}}, "Checking Hades & bottle\u2026", 0.12, true},
        {{P::PatchingBottle{"Hades"}}, "Syncing graphics & HUD into bottle\u2026", 0.42, true},
        {{P::Running{"Hades"}}, "Hades is running", 1.0, false},
        {{P::Stalled{"Hades", "Rockstar Launcher", "Sign in"}}, "Attention needed: Rockstar Launcher", 0.85, true},
        {{P::Failed{"Steam did not start."}}, "Steam did not start.", 0, false},
    };
    for (const PhaseCase& test : cases) {
        EXPECT_EQ(test.phase.label(), test.label);
        EXPECT_DOUBLE_EQ(test.phase.progress(), test.progress) << test.label;
        EXPECT_EQ(test.phase.isActive(), test.active) << test.label;
    }
    // Two phases of the same kind are equal only if the texts they carry are equal too.
    EXPECT_NE((P{P::Running{"A"}}), (P{P::Running{"B"}}));
}

}  // namespace
}  // namespace tolvane::catalogue
