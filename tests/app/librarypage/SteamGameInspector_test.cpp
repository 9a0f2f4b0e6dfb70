/*
 * Checks what the inspector publishes for the library's selected game and what its override editor
 * stores. An edit goes through the storeOverride input, which changes the rig's gameOverrides map
 * and then writes the whole map to disk; the tests read it back from the published menus, the map
 * and the JSON file. A new selection, profile or running name must show in the published maps
 * without a new inspector. The last edit test makes the disk writes fail and follows the edits
 * from memory through a pending write to the file.
 */
#include <gtest/gtest.h>

#include <QProcess>
#include <QSignalSpy>

#include <sys/resource.h>

#include <csignal>
#include <fstream>
#include <sstream>

#include "app/files/StateFileWrites.h"
#include "app/files/StateFiles.h"
#include "app/library/GameOverridesFile.h"
#include "app/librarypage/SteamGameInspector.h"
#include "tests/app/librarypage/LibraryRig.h"
#include "tests/app/optimize/TunedProfile.h"

namespace tolvane::app {
namespace {

using testing::steamGame;

constexpr std::uint32_t kInspectedGameID = 1091500;

// Reads the file as it is, without flushing pending writes as overridesOnDisk() does. A file that
// cannot be opened reads as an empty string, so a caller must rule that out before it takes two
// equal results as proof.
std::string fileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The inspector over the library rig's models, its override edits stored in the rig's map and written to
// game-overrides.json through the app's state-file writes, as the application stores them.
class SteamGameInspectorTest : public testing::LibraryRig {
protected:
    // The scan, the library and the selection are ready before the inspector is built, so each
    // test starts with the first game selected and no override stored.
    void SetUp() override {
        scan.games = {steamGame(kInspectedGameID, "Cyberpunk 2077"), steamGame(570, "Dota 2")};
        rescan();
        library.setSelectedGameID(kInspectedGameID);
        SteamGameInspector::Inputs given = inspectorInputs();
        // The map changes first because persistOverrides() encodes the whole map, not the one
        // entry. In the other order the file would stay one edit behind. A test that calls
        // setGameOverride() itself changes the map alone and must call persistOverrides() if it
        // needs the file.
        given.storeOverride = [this](std::uint32_t appID, const catalogue::PerGameOverride& entry) {
            setGameOverride(appID, entry);
            persistOverrides();
        };
        inspector = std::make_unique<SteamGameInspector>(std::move(given), [](std::uint32_t) { return std::nullopt; });
    }

    std::filesystem::path overridesFile() const { return folder.path() / "Tolvane/game-overrides.json"; }

    void persistOverrides() { statefiles::writeFile(overridesFile(), statefiles::encodeGameOverrides(gameOverrides)); }

    // Writes what could not be written before, as the application does before it quits.
    static void flushWrites() { statefiles::StateFileWrites::shared().retryPending(); }

    // game-overrides.json as Python's json module reads it, with sorted keys; "absent" without a file.
    std::string overridesOnDisk() {
        // Flushing first means that a write which failed earlier is tried again here. The call can
        // therefore change the file; a test that wants to see it untouched uses fileBytes().
        flushWrites();
        // An independent parser proves that the file is valid JSON, and sorted keys make the
        // expected text independent of the order in which the fields are written. The map appears
        // as one flat list, each app id followed by its entry: [1091500, {...}]. A file with no
        // overrides gives [], which differs from "absent".
        QProcess python;
        python.start(QStringLiteral("python3"),
                     {QStringLiteral("-c"),
                      QStringLiteral("import json, os, sys\n"
                                     "p = sys.argv[1]\n"
                                     "print(json.dumps(json.load(open(p)), sort_keys=True) if os.path.exists(p) "
                                     "else 'absent', end='')"),
                      QString::fromStdString(overridesFile().string())});
        EXPECT_TRUE(python.waitForFinished(30000));
        // The streamed error text puts Python's own message, such as a parse error, into the
        // test's failure.
        EXPECT_EQ(python.exitCode(), 0) << python.readAllStandardError().toStdString();
        return python.readAllStandardOutput().toStdString();
    }

    // An unknown name gives an empty map, so shownChoice() then finds no entries and returns an
    // empty string, which no expected title equals.
    QVariantMap menu(const char* name) const {
        for (const QVariant& entry : inspector->overrides().value(QStringLiteral("menus")).toList()) {
            const QVariantMap map = entry.toMap();
            if (map.value(QStringLiteral("menu")).toString() == QLatin1String(name)) return map;
        }
        return {};
    }

    // The title of the entry a menu shows as chosen.
    QString shownChoice(const char* name) const {
        const QVariantMap map = menu(name);
        const QVariantList entries = map.value(QStringLiteral("entries")).toList();
        // value() gives an empty result for an index outside the list where at() would abort, so a
        // wrong currentIndex fails the comparison and does not end the run.
        return entries.value(map.value(QStringLiteral("currentIndex")).toInt())
            .toMap()
            .value(QStringLiteral("title"))
            .toString();
    }

    bool customized() const { return inspector->overrides().value(QStringLiteral("customized")).toBool(); }

    std::unique_ptr<SteamGameInspector> inspector;
};

using optimize::testing::tunedProfile;

// Keeps the menu's order, so the tests check both which entries are offered and where they stand.
QStringList menuActions(const SteamGameInspector& inspector) {
    QStringList actions;
    for (const QVariant& item : inspector.actions().value(QStringLiteral("menu")).toList()) {
        actions.append(item.toMap().value(QStringLiteral("action")).toString());
    }
    return actions;
}

TEST_F(SteamGameInspectorTest, TheInspectorFollowsTheSelectionAndWhatItsStateReads) {
    EXPECT_EQ(inspector->gameFacts().value(QStringLiteral("name")).toString(), QStringLiteral("Cyberpunk 2077"));
    EXPECT_EQ(inspector->actions().value(QStringLiteral("action")).toString(), QStringLiteral("play"));
    EXPECT_FALSE(inspector->actions().value(QStringLiteral("optimizeOnPlay")).toBool());
    EXPECT_EQ(menuActions(*inspector), QStringList{QStringLiteral("openStorePage")});
    EXPECT_FALSE(inspector->profileDiff().value(QStringLiteral("shown")).toBool());

    // The settings file after a rescan, then a tuned profile.
    makeTunable(kInspectedGameID);
    rescan();
    optimizer.setProfile(tunedProfile());
    EXPECT_TRUE(inspector->actions().value(QStringLiteral("optimizeOnPlay")).toBool());
    EXPECT_EQ(menuActions(*inspector),
              (QStringList{"playUnoptimized", "restoreBackup", "openStorePage", "revealConfig"}));
    EXPECT_TRUE(inspector->profileDiff().value(QStringLiteral("shown")).toBool());
    EXPECT_EQ(inspector->profileDiff().value(QStringLiteral("rows")).toList().size(), 6);

    // An override shows in the diff as a modified row.
    inspector->chooseOverride(QStringLiteral("qualityTier"), QStringLiteral("Low"));
    int modified = 0;
    for (const QVariant& row : inspector->profileDiff().value(QStringLiteral("rows")).toList()) {
        if (row.toMap().value(QStringLiteral("isModified")).toBool()) ++modified;
    }
    // Only a lower bound: the test needs the override to be visible as modified and leaves open
    // how many rows one quality tier touches.
    EXPECT_GE(modified, 1);

    // Running by name alone.
    appModel.setRunningName(QStringLiteral("Cyberpunk 2077"));
    EXPECT_EQ(inspector->actions().value(QStringLiteral("action")).toString(), QStringLiteral("stop"));

    // Another selection.
    library.setSelectedGameID(570);
    EXPECT_EQ(inspector->gameFacts().value(QStringLiteral("name")).toString(), QStringLiteral("Dota 2"));
    EXPECT_EQ(inspector->actions().value(QStringLiteral("action")).toString(), QStringLiteral("play"));
}

TEST_F(SteamGameInspectorTest, RestoreBackupSelectsTheGameRestoresAndShowsTheOptimizersAnswer) {
    makeTunable(kInspectedGameID);
    rescan();
    // The optimizer starts on the other game, so finding the inspected game there afterwards
    // proves that the action selected it before restoring.
    library.setOptimizerGame(steamGame(570, "Dota 2"));
    library.setSelectedGameID(kInspectedGameID);
    // Removes anything the setup may have announced, so the text compared below comes from the
    // action.
    banner.clear();
    inspector->runMenuAction(QStringLiteral("restoreBackup"));
    ASSERT_TRUE(optimizer.selectedGame().has_value());
    EXPECT_EQ(optimizer.selectedGame()->appID, kInspectedGameID);
    // No backup exists: the optimizer's reason is the banner.
    EXPECT_FALSE(optimizer.message().empty());
    EXPECT_EQ(banner, QString::fromStdString(optimizer.message()));
    // An entry the menu does not offer now does nothing.
    banner.clear();
    // Only the first game was made tunable, so this one's menu has no restoreBackup entry and the
    // action must stop before it reaches the optimizer or the banner.
    library.setSelectedGameID(570);
    inspector->runMenuAction(QStringLiteral("restoreBackup"));
    EXPECT_EQ(banner, QString());
}

TEST_F(SteamGameInspectorTest, AGameWithoutAnOverrideShowsBaselineEverywhere) {
    // Without an override the switch shows the optimizer's own setting. It has to follow that
    // setting both ways, and showing it must not count as a customization.
    optimizer.setFillScreen(true);
    for (const char* name : {"resolution", "upscaler", "qualityTier", "refreshRate"}) {
        EXPECT_EQ(shownChoice(name), QStringLiteral("Baseline")) << name;
    }
    EXPECT_TRUE(inspector->overrides().value(QStringLiteral("fillScreen")).toBool());
    optimizer.setFillScreen(false);
    EXPECT_FALSE(inspector->overrides().value(QStringLiteral("fillScreen")).toBool());
    EXPECT_FALSE(customized());
}

TEST_F(SteamGameInspectorTest, AResolutionIsStoredWithTheLetterXAndShownWithTheSign) {
    inspector->chooseOverride(QStringLiteral("resolution"), QStringLiteral("2560x1440"));
    EXPECT_EQ(gameOverride(kInspectedGameID).resolution, "2560x1440");
    EXPECT_EQ(shownChoice("resolution"), QStringLiteral("2560\u00D71440"));
    EXPECT_TRUE(customized());
    EXPECT_EQ(overridesOnDisk(), "[1091500, {\"resolution\": \"2560x1440\"}]");

    // Baseline for the only field removes the game's entry from the map and the file.
    inspector->chooseOverride(QStringLiteral("resolution"), QStringLiteral("Baseline"));
    EXPECT_FALSE(gameOverrides.contains(kInspectedGameID));
    EXPECT_FALSE(customized());
    // The file is still there and holds an empty list; had it been deleted, the result would be
    // "absent".
    EXPECT_EQ(overridesOnDisk(), "[]");
}

TEST_F(SteamGameInspectorTest, EachMenuStoresItsValueAndZeroHertzIsBaseline) {
    inspector->chooseOverride(QStringLiteral("upscaler"), QStringLiteral("FSR 2 Balanced"));
    inspector->chooseOverride(QStringLiteral("qualityTier"), QStringLiteral("High"));
    // The menu hands over text: "120" is stored as the number 120, shown as "120 Hz", and written
    // to the file without quotes.
    inspector->chooseOverride(QStringLiteral("refreshRate"), QStringLiteral("120"));
    EXPECT_EQ(shownChoice("refreshRate"), QStringLiteral("120 Hz"));
    EXPECT_EQ(overridesOnDisk(),
              "[1091500, {\"qualityTier\": \"High\", \"refreshRateHz\": 120, \"upscaleMode\": \"FSR 2 Balanced\"}]");
    // Zero clears the field instead of storing 0. The other two fields keep the game's entry
    // alive, so only refreshRateHz leaves the file.
    inspector->chooseOverride(QStringLiteral("refreshRate"), QStringLiteral("0"));
    EXPECT_FALSE(gameOverride(kInspectedGameID).refreshRateHz.has_value());
    // A menu the editor does not have changes nothing.
    inspector->chooseOverride(QStringLiteral("engine"), QStringLiteral("vm"));
    EXPECT_EQ(overridesOnDisk(), "[1091500, {\"qualityTier\": \"High\", \"upscaleMode\": \"FSR 2 Balanced\"}]");
}

TEST_F(SteamGameInspectorTest, TheSwitchOnThenOffStoresFalse) {
    inspector->setOverrideFillScreen(true);
    inspector->setOverrideFillScreen(false);
    // The field is an optional, and an empty one does not equal false, so this tells a stored
    // false from no choice. Off is a real override, which is why the game still counts as
    // customized.
    EXPECT_EQ(gameOverride(kInspectedGameID).fillScreen, false);
    EXPECT_TRUE(customized());
    EXPECT_EQ(overridesOnDisk(), "[1091500, {\"fillScreen\": false}]");
}

TEST_F(SteamGameInspectorTest, LaunchArgumentsPersistAtEveryKeystrokeAndSpacesAloneStoreNothing) {
    // Passed as the receiver of the watch, it stays alive until the test ends, as does the counter
    // that the slot changes.
    QObject watcher;
    int published = 0;
    overrideWatches.watch()(&watcher, [&published] { ++published; });
    const QString typed = QStringLiteral("-vulkan");
    // Types the text one character at a time: "-", "-v", "-vu" and so on. Each prefix must be in
    // the file before the next one is typed.
    for (qsizetype length = 1; length <= typed.size(); ++length) {
        inspector->setLaunchArguments(typed.left(length));
        EXPECT_EQ(overridesOnDisk(),
                  "[1091500, {\"customLaunchArguments\": \"" + typed.left(length).toStdString() + "\"}]");
    }
    // Seven characters give exactly seven notices, so an edit neither skips one nor sends a
    // second.
    EXPECT_EQ(published, typed.size());
    // Clearing the text empties the only field set, which removes the whole entry, as Baseline
    // does for a menu. Spaces alone take the same way, while spaces around real text are kept.
    inspector->setLaunchArguments(QString());
    EXPECT_EQ(overridesOnDisk(), "[]");
    inspector->setLaunchArguments(QStringLiteral("   "));
    EXPECT_FALSE(gameOverrides.contains(kInspectedGameID));
    EXPECT_EQ(overridesOnDisk(), "[]");
    // Typed with its spaces, kept as typed.
    inspector->setLaunchArguments(QStringLiteral(" -novid "));
    EXPECT_EQ(gameOverride(kInspectedGameID).customLaunchArguments, " -novid ");
}

TEST_F(SteamGameInspectorTest, AnEngineOnlyOverrideIsCustomizedAndResetRemovesIt) {
    // Stored past the inspector because its editor has no menu for the engine. The entry counts as
    // customized even though every menu shows Baseline, so customized cannot be derived from the
    // menus.
    catalogue::PerGameOverride engineOnly;
    engineOnly.preferredEngine = model::EngineID::vm;
    setGameOverride(kInspectedGameID, engineOnly);
    persistOverrides();
    EXPECT_TRUE(customized());
    for (const char* name : {"resolution", "upscaler", "qualityTier", "refreshRate"}) {
        EXPECT_EQ(shownChoice(name), QStringLiteral("Baseline")) << name;
    }
    // A change through the editor keeps the choice it does not show.
    inspector->chooseOverride(QStringLiteral("qualityTier"), QStringLiteral("Low"));
    EXPECT_EQ(gameOverride(kInspectedGameID).preferredEngine, model::EngineID::vm);
    // Removes the whole entry, the engine included, and not only the fields that the menus can
    // show.
    inspector->resetOverrides();
    EXPECT_FALSE(gameOverrides.contains(kInspectedGameID));
    EXPECT_FALSE(customized());
    EXPECT_EQ(overridesOnDisk(), "[]");
}

TEST_F(SteamGameInspectorTest, AHandWrittenResolutionStaysShownUntilReplaced) {
    catalogue::PerGameOverride handWritten;
    handWritten.resolution = "1680x1050";
    setGameOverride(kInspectedGameID, handWritten);
    EXPECT_EQ(shownChoice("resolution"), QStringLiteral("1680\u00D71050"));
    // The stored size is not among the menu's five entries, so it is added as a sixth that can be
    // shown as chosen. Once a listed size replaces it, the count is five again.
    EXPECT_EQ(menu("resolution").value(QStringLiteral("entries")).toList().size(), 6);
    // Another menu's change leaves it stored.
    inspector->chooseOverride(QStringLiteral("upscaler"), QStringLiteral("Off"));
    EXPECT_EQ(gameOverride(kInspectedGameID).resolution, "1680x1050");
    inspector->chooseOverride(QStringLiteral("resolution"), QStringLiteral("1920x1080"));
    EXPECT_EQ(shownChoice("resolution"), QStringLiteral("1920\u00D71080"));
    EXPECT_EQ(menu("resolution").value(QStringLiteral("entries")).toList().size(), 5);
}

TEST_F(SteamGameInspectorTest, EditsMadeWhileTheFileCannotBeWrittenReachItOnceItCanBe) {
    inspector->chooseOverride(QStringLiteral("qualityTier"), QStringLiteral("Ultra"));
    // The read also flushes, so the Ultra edit is in the file before its bytes are taken as the
    // reference.
    const std::string before = overridesOnDisk();
    const std::string bytesBefore = fileBytes(overridesFile());
    ASSERT_FALSE(bytesBefore.empty());
    {
        // No file may grow beyond 8 bytes now, for the super-user too: every write of the map fails.
        rlimit original{};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &original), 0);
        // Going over the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets
        // the write return an error that the state-file code can handle.
        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        // Only the soft limit is lowered. The hard limit stays, so the process may raise the soft
        // one again without special rights.
        rlimit limited = original;
        limited.rlim_cur = 8;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);
        inspector->chooseOverride(QStringLiteral("resolution"), QStringLiteral("1920x1080"));
        inspector->setLaunchArguments(QStringLiteral("-novid"));
        // A retry under the limit fails as well and must leave the write pending, not drop it.
        flushWrites();
        // The limit is lifted before the signal handler returns, so no write in between can meet
        // the limit with the default action in force. The limit holds for the whole process, so it
        // must not outlive this block.
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &original), 0);
        std::signal(SIGXFSZ, previousHandler);
    }
    EXPECT_EQ(gameOverride(kInspectedGameID).resolution, "1920x1080");
    // Read without a flush, since overridesOnDisk() would now write the edits. Equal bytes show
    // that a failed write neither shortens nor partly replaces the earlier file.
    EXPECT_EQ(fileBytes(overridesFile()), bytesBefore);
    // The write that failed waits, and the next flush (at the latest, at quit) writes it.
    EXPECT_EQ(overridesOnDisk(),
              "[1091500, {\"customLaunchArguments\": \"-novid\", \"qualityTier\": \"Ultra\", "
              "\"resolution\": \"1920x1080\"}]");
    EXPECT_NE(before, overridesOnDisk());
    // After the recovery an ordinary edit reaches the file again, together with the fields stored
    // earlier.
    inspector->setOverrideFillScreen(true);
    EXPECT_EQ(overridesOnDisk(),
              "[1091500, {\"customLaunchArguments\": \"-novid\", \"fillScreen\": true, "
              "\"qualityTier\": \"Ultra\", \"resolution\": \"1920x1080\"}]");
}

}  // namespace
}  // namespace tolvane::app
