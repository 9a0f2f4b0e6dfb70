/*
 * Runs the engine and its core worker on the linked emulation library, with small test programs
 * written or assembled into temporary folders, or a built-in demo. The engine tests start an
 * asynchronous call, then pump Qt events through waitFor until the session info, banner, frame or
 * scan flag shows the result. The last test talks to the worker itself and blocks on a future that
 * the worker's callback fulfils.
 */
#include <gtest/gtest.h>
#include <QSignalSpy>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>

#include "app/emulation/SaveStateFiles.h"
#include "app/emulation/ZentarisEngine.h"
#include "app/paths/Paths.h"
#include "tests/app/emulation/HostPrograms.h"
#include "tests/app/emulation/ScriptedZentaris.h"
#include "tests/support/FrameHash.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace tolvane::app::emulation {
namespace {

using testing::waitFor;

// Leaves `library` at the setup's default, where the scripted fixtures point it at their own
// table. No catalogue load is started to run beside the test.
ZentarisEngineSetup linkedLibrary() {
    ZentarisEngineSetup setup;
    setup.loadCatalogAtStart = false;
    return setup;
}

// Hashes the whole pixel buffer, row padding included. A null image would hash as zero bytes, so
// check for it where that must not count as a frame.
std::uint64_t hashOf(const QImage& image) {
    return testing::frame_hash({image.constBits(), static_cast<std::size_t>(image.sizeInBytes())});
}

TEST(RealLibraryTest, AHomebrewNesProgramPlaysSavesAndLoadsThroughOpenFile) {
    testing::TempDir dir;
    const auto rom = testing::writeFile(dir.path() / "Colour Cycle.nes", testing::nesColourCycleProgram());
    ZentarisEngine engine(linkedLibrary());
    engine.openFile(QString::fromStdString(rom.string()), 16, false, false);
    ASSERT_TRUE(waitFor([&] { return engine.sessionInfo().has_value(); }, 20)) << engine.statusBanner().toStdString();
    EXPECT_EQ(engine.sessionInfo()->system_id, "nes");
    EXPECT_TRUE(engine.isRunning());
    // Frames flow to the sink, each a new colour.
    std::set<std::uint64_t> seen;
    // The set keeps distinct hashes, so polling the same frame twice adds nothing and three
    // entries mean the picture really changed.
    ASSERT_TRUE(waitFor(
        [&] {
            if (!engine.frameSink()->latestFrame().isNull()) seen.insert(hashOf(engine.frameSink()->latestFrame()));
            return seen.size() >= 3;
        },
        10));

    // Paused so the game does not play on between the save, the load and the hash that later
    // frames are compared with.
    engine.togglePause();
    engine.saveState();
    ASSERT_TRUE(waitFor([&] { return engine.statusBanner().endsWith("saved to disk)."); }, 10));
    engine.loadState();
    ASSERT_TRUE(waitFor([&] { return engine.statusBanner() == "Restored saved state."; }, 10));
    const std::uint64_t restored = hashOf(engine.frameSink()->latestFrame());

    engine.togglePause();  // play on past the snapshot
    // The picture has to leave `restored` first, or the last check could pass on the old frame
    // without the second load doing anything.
    ASSERT_TRUE(waitFor([&] { return hashOf(engine.frameSink()->latestFrame()) != restored; }, 10));
    engine.togglePause();
    engine.loadState();
    EXPECT_TRUE(waitFor([&] { return hashOf(engine.frameSink()->latestFrame()) == restored; }, 10))
        << "load and one step give the same frame each time";
}

TEST(RealLibraryTest, AGameInAFolderAndItsSubfolderIsListedOnce) {
    testing::TempDir dir;
    std::filesystem::create_directories(dir.path() / "Games" / "NES");
    testing::writeFile(dir.path() / "Games" / "NES" / "Colour Cycle.nes", testing::nesColourCycleProgram());
    const QString games = QString::fromStdString((dir.path() / "Games").string());
    ZentarisEngine engine(linkedLibrary());
    // The second folder lies inside the first, so the one file is reached twice; the summary still
    // names both folders.
    engine.scanForConsoleGames({games, games + "/NES"});
    ASSERT_TRUE(waitFor([&] { return !engine.isScanningDiscs(); }, 20));
    ASSERT_EQ(engine.scannedGames().size(), 1u);
    EXPECT_EQ(engine.scannedGames().front().system_id, "nes");
    EXPECT_EQ(engine.lastScanSummary(), "Found 1 console game across Games, NES.");
}

TEST(RealLibraryTest, TheGameBoyDemosSnapshotIsFoundByTheNextEngine) {
    // A snapshot left by an earlier run would make the hasSaveState check below fail.
    std::filesystem::remove_all(Paths::zentarisSaveStates());
    {
        // The inner scope ends this engine before `next` is built, so `next` can learn of the
        // snapshot only from disk.
        ZentarisEngine engine(linkedLibrary());
        engine.openDemo("gb", false);
        ASSERT_TRUE(waitFor([&] { return engine.sessionInfo().has_value(); }, 10));
        EXPECT_FALSE(engine.hasSaveState());
        engine.saveState();
        ASSERT_TRUE(waitFor([&] { return engine.statusBanner().endsWith("saved to disk)."); }, 10));
    }
    // The file name is pinned because a name that changed between builds would leave existing
    // snapshots unfound.
    EXPECT_TRUE(std::filesystem::exists(Paths::zentarisSaveStates() / "05b7cdc3f3eb5f7fdd03e44ca72577e1.state"));
    ZentarisEngine next(linkedLibrary());
    next.openDemo("gb", false);
    ASSERT_TRUE(waitFor([&] { return next.hasSaveState(); }, 10));
    next.loadState();
    EXPECT_TRUE(waitFor([&] { return next.statusBanner() == "Restored saved state."; }, 10));
}

TEST(RealLibraryTest, DebiansMgbaCorePlaysAnAssembledSquareWaveIntoTheDiskDriver) {
    testing::TempDir dir;
    const auto rom = testing::assembleGbaSquareWave(dir.path());
    ASSERT_FALSE(rom.empty()) << "binutils-arm-none-eabi assembles the test program";
    const auto sound = dir.path() / "sound.raw";
    // Set before the worker exists, since SDL looks at these variables when it opens its audio;
    // the disk driver then writes samples to a file.
    testing::ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    testing::ScopedEnv file("SDL_DISKAUDIOFILE", sound.string());
    {
        ZentarisCoreWorker worker(ZentarisLibrary::linked(), std::make_shared<LockedPadState>(), PacingClock::steady(),
                                  {});
        std::promise<OpenOutcome> opened;
        worker.openCandidates({rom.string()}, [&](OpenOutcome outcome) { opened.set_value(std::move(outcome)); });
        const OpenOutcome outcome = opened.get_future().get();
        // The error is read from the variant only when the assertion fails, which is when it holds
        // one.
        ASSERT_TRUE(std::holds_alternative<AttachedSession>(outcome)) << std::get<ZentCoreError>(outcome).message;
        EXPECT_EQ(std::get<AttachedSession>(outcome).info.system_id, "gba");
        EXPECT_EQ(std::get<AttachedSession>(outcome).info.core_id, "libretro:mgba");
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        // The session is closed before the file is read, so no more sound is being added to it.
        worker.closeSessionSynchronously(5);
    }
    std::ifstream in(sound, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Halving rounds down, so 5 bytes would give 2 samples and the copy below would take 4 bytes.
    std::vector<std::int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    // Silence sits near 0, so the threshold counts just the samples that carry the wave. The value
    // widens to int first, so even -32768 has a valid absolute value.
    const auto loud = std::count_if(samples.begin(), samples.end(), [](std::int16_t s) { return std::abs(s) > 256; });
    EXPECT_GT(loud, 10000) << "about a second of the square wave at the core's rate";
}

}  // namespace
}  // namespace tolvane::app::emulation
