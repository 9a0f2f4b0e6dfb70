/*
 * Opens archives through ZentarisEngine and follows them from unpacking to a running session. The
 * fixture records each imported game handed to the callback, the banner at that moment, and the
 * sequence of status banners, so tests can check order as well as outcome. openFile returns before
 * the work is done, so each test polls with waitFor before it reads the results. Three endings are
 * covered: a game that boots, an archive overtaken by a later open, and an archive with no game in
 * it.
 */
#include <gtest/gtest.h>
#include <QSignalSpy>

#include <filesystem>

#include "app/emulation/ZentarisEngine.h"
#include "tests/app/emulation/HostPrograms.h"
#include "tests/app/emulation/ScriptedZentaris.h"
#include "tests/support/RunTool.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace tolvane::app::emulation {
namespace {

namespace fs = std::filesystem;
using testing::waitFor;

// The real importer and the real library, with the application's folders in a temporary home.
class ArchiveOpeningTest : public ::testing::Test {
protected:
    ArchiveOpeningTest() {
        engine.setOnExtractedGameReady([this](const importer::ImportedGame& game) {
            received.push_back(game);
            // The banner is copied at the moment of the callback, because later steps overwrite it
            // and the order could no longer be told.
            bannersWhenReceived.push_back(engine.statusBanner());
        });
        QObject::connect(&engine, &ZentarisEngine::statusBannerChanged,
                         [this] { banners.push_back(engine.statusBanner()); });
    }
    static ZentarisEngineSetup linkedLibrary() {
        ZentarisEngineSetup setup;
        // Just the catalogue load is turned off; the library is left at its default, so the boots
        // here go through the real one.
        setup.loadCatalogAtStart = false;
        return setup;
    }
    fs::path zipped(const std::string& archiveName, const std::string& member, const std::vector<std::uint8_t>& bytes) {
        // The member is packed from a folder of its own, and zip is given its relative name, so
        // the archive stores the bare file name and no temporary path.
        const fs::path folder = dir.path() / ("packing " + archiveName);
        testing::writeFile(folder / member, bytes);
        const fs::path archive = dir.path() / archiveName;
        EXPECT_EQ(testing::runTool({"zip", "-q", "-r", archive.string(), member}, folder), 0);
        return archive;
    }

    // Declaration order matters here: the folder must exist before the variable's value is built
    // from it, and the variable must be set before the engine is constructed, or unpacking could
    // land in the real data folder.
    testing::TempDir dir;
    testing::ScopedEnv data{"XDG_DATA_HOME", (dir.path() / "data").string()};
    ZentarisEngine engine{linkedLibrary()};
    std::vector<importer::ImportedGame> received;
    std::vector<QString> bannersWhenReceived;
    std::vector<QString> banners;
};

TEST_F(ArchiveOpeningTest, AZippedConsoleGameReachesTheStoreThenBootsFromWhereItWasUnpacked) {
    const fs::path archive = zipped("Colour Cycle.ZIP", "Colour Cycle.nes", testing::nesColourCycleProgram());
    engine.openFile(QString::fromStdString(archive.string()), 16, false, false);
    // Read straight after the call, with no wait: the banner and the busy state are set before
    // openFile returns. The upper-case extension must still be recognised as an archive.
    EXPECT_EQ(engine.statusBanner(), "Inspecting archive Colour Cycle.ZIP…");
    EXPECT_TRUE(engine.isBusy());
    ASSERT_TRUE(waitFor([&] { return engine.sessionInfo().has_value(); }, 30)) << engine.statusBanner().toStdString();
    EXPECT_EQ(engine.sessionInfo()->system_id, "nes");

    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].kind, importer::ImportedGameKind::consoleGame);
    const fs::path unpacked = received[0].targetPath;
    EXPECT_TRUE(unpacked.string().starts_with((dir.path() / "data" / "Tolvane" / "ExtractedGames").string()))
        << unpacked;
    // Both paths are made canonical first, so a symbolic link or a different spelling of the same
    // place doesn't fail the comparison.
    EXPECT_EQ(fs::weakly_canonical(engine.activeSourcePath().toStdString()), fs::weakly_canonical(unpacked));
    // The store hears of the game before the boot's texts: the summary with its launch, then the inspection.
    const auto launching = std::find_if(banners.begin(), banners.end(),
                                        [](const QString& banner) { return banner.endsWith(" Launching…"); });
    // Must stop the test here, since the next check reads the element after this one.
    ASSERT_NE(launching, banners.end());
    EXPECT_EQ(*(launching + 1),
              QStringLiteral("Inspecting %1…").arg(QString::fromStdString(unpacked.filename().string())));
    // At the callback the launching banner had not been set yet, which proves that the store is
    // told first.
    EXPECT_FALSE(bannersWhenReceived[0].endsWith(" Launching…"));
}

TEST_F(ArchiveOpeningTest, AnArchiveOvertakenByANewerOpenPublishesNothing) {
    const fs::path archive = zipped("Colour Cycle.zip", "Colour Cycle.nes", testing::nesColourCycleProgram());
    const fs::path rom = testing::writeFile(dir.path() / "Other.nes", testing::nesColourCycleProgram());
    engine.openFile(QString::fromStdString(archive.string()), 16, false, false);
    // Issued without waiting, so the archive's import has not been delivered when the plain ROM
    // takes over as the current open.
    engine.openFile(QString::fromStdString(rom.string()), 16, false, false);
    ASSERT_TRUE(waitFor([&] { return engine.sessionInfo().has_value(); }, 30)) << engine.statusBanner().toStdString();
    EXPECT_EQ(fs::weakly_canonical(engine.activeSourcePath().toStdString()), fs::weakly_canonical(rom));
    // The importer still finishes in the background; give it the time, then nothing of it shows.
    const fs::path extracted = dir.path() / "data" / "Tolvane" / "ExtractedGames";
    // The result is ignored on purpose: this only gives the unpacking a chance to produce files,
    // and the checks below hold either way.
    waitFor([&] { return fs::exists(extracted) && !fs::is_empty(extracted); }, 10);
    // The condition never becomes true, so this waits out its full time and lets a late result
    // arrive if one is coming.
    waitFor([] { return false; }, 1);
    EXPECT_TRUE(received.empty());
    // Checked again after the wait, as a late import could have replaced the running game.
    EXPECT_EQ(fs::weakly_canonical(engine.activeSourcePath().toStdString()), fs::weakly_canonical(rom));
    EXPECT_TRUE(std::none_of(banners.begin(), banners.end(),
                             [](const QString& banner) { return banner.contains("Launching"); }));
}

TEST_F(ArchiveOpeningTest, AnArchiveWithoutAGameShowsTheImportersError) {
    // zip writes its own format whatever the name, so this is a ZIP container with a .7z
    // extension, holding nothing but a text file.
    const fs::path archive = zipped("notes.7z", "notes.txt", {'h', 'i', '\n'});
    engine.openFile(QString::fromStdString(archive.string()), 16, false, false);
    ASSERT_TRUE(waitFor([&] { return !engine.isBusy(); }, 30)) << engine.statusBanner().toStdString();
    EXPECT_TRUE(received.empty());
    EXPECT_FALSE(engine.sessionInfo().has_value());
    // The banner must have moved on from the inspection text and not be blank, so the user sees a
    // reason. The wording belongs to the importer and isn't pinned.
    EXPECT_FALSE(engine.statusBanner().startsWith("Inspecting")) << engine.statusBanner().toStdString();
    EXPECT_FALSE(engine.statusBanner().isEmpty());
}

}  // namespace
}  // namespace tolvane::app::emulation
