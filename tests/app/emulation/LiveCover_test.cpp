#include "app/emulation/LiveCover.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/artwork/GameFolders.h"
#include "app/emulation/ZentarisEngine.h"
#include "tests/app/emulation/HostPrograms.h"
#include "tests/app/emulation/ScriptedZentaris.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace tolvane::app::emulation {
namespace {

// A 24 x 18 frame (the thumbnail's own size): `colourful` red pixels, then grey ones up to `bright`, the rest
// black.
QImage frameWith(int colourful, int bright, QRgb grey = qRgb(100, 100, 100)) {
    QImage frame(24, 18, QImage::Format_RGBX8888);
    frame.fill(Qt::black);
    for (int i = 0; i < 24 * 18; ++i) {
        if (i < colourful) {
            frame.setPixel(i % 24, i / 24, qRgb(200, 60, 60));
        } else if (i < bright) {
            frame.setPixel(i % 24, i / 24, grey);
        }
    }
    return frame;
}

TEST(LiveCoverTest, AFrameIsVividFromSeventySevenColourfulAndOneHundredNinetyFourBrightPixels) {
    struct Case {
        int colourful;
        int bright;
        bool vivid;
    };
    for (const Case& c :
         {Case{77, 194, true}, Case{76, 194, false}, Case{77, 193, false}, Case{432, 432, true}, Case{0, 0, false}}) {
        SCOPED_TRACE(::testing::Message() << c.colourful << " colourful, " << c.bright << " bright");
        EXPECT_EQ(isVividTitleOrGameplayFrame(frameWith(c.colourful, c.bright)), c.vivid);
    }
    // A grey title: every pixel bright, none of them coloured enough.
    EXPECT_FALSE(isVividTitleOrGameplayFrame(frameWith(0, 432, qRgb(180, 160, 150))));
    // Dark colours are not bright.
    EXPECT_FALSE(isVividTitleOrGameplayFrame(frameWith(0, 432, qRgb(40, 10, 10))));
}

TEST(LiveCoverTest, ALargeFrameIsJudgedOnItsThumbnail) {
    QImage frame(256, 240, QImage::Format_RGBX8888);
    frame.fill(qRgb(30, 120, 220));
    EXPECT_TRUE(isVividTitleOrGameplayFrame(frame));
    frame.fill(qRgb(20, 20, 20));
    EXPECT_FALSE(isVividTitleOrGameplayFrame(frame));
}

TEST(LiveCoverTest, ProbesComeAtOneHundredEightyAndEveryNinetyFramesAfter) {
    std::vector<std::uint64_t> probes;
    for (std::uint64_t shown = 0; shown <= 400; ++shown) {
        if (isLiveCoverProbeFrame(shown)) probes.push_back(shown);
    }
    EXPECT_EQ(probes, (std::vector<std::uint64_t>{180, 270, 360}));
}

TEST(LiveCoverTest, AFrameFrom240PixelsWideIsAWideCover) {
    EXPECT_TRUE(liveCoverArt(QImage(240, 160, QImage::Format_RGBX8888)).isWideCover);
    EXPECT_FALSE(liveCoverArt(QImage(239, 160, QImage::Format_RGBX8888)).isWideCover);
    EXPECT_EQ(liveCoverArt(QImage(256, 240, QImage::Format_RGBX8888)).sourceNote, "installed cover");
}

// The real library plays a program whose background colour changes every frame: most colours are vivid, so
// one of the probes saves a frame as the game's cover. A demo is never looked at.
TEST(LiveCoverTest, ARunningGameFromAFileGetsItsOwnPictureAsCoverAndADemoNone) {
    tolvane::testing::TempDir dir;
    tolvane::testing::ScopedEnv data("XDG_DATA_HOME", (dir.path() / "data").string());
    ZentarisEngineSetup setup;
    setup.loadCatalogAtStart = false;
    ZentarisEngine engine(setup);

    engine.openDemo(QStringLiteral("nes"), true);
    ASSERT_TRUE(tolvane::testing::waitFor([&] { return engine.isRunning(); }, 20));
    tolvane::testing::waitFor([] { return false; }, 6);  // well past 180 frames
    const std::filesystem::path covers = artwork::coverCacheFile(QStringLiteral("/x")).parent_path();
    EXPECT_FALSE(std::filesystem::exists(covers) && !std::filesystem::is_empty(covers)) << "a demo has no cover";

    const auto rom = tolvane::testing::writeFile(dir.path() / "games" / "Colour Cycle" / "Colour Cycle.nes",
                                                 tolvane::testing::nesColourCycleProgram());
    engine.openFile(QString::fromStdString(rom.string()), 16, false, false);
    ASSERT_TRUE(tolvane::testing::waitFor([&] { return !engine.activeSourcePath().isEmpty(); }, 20));
    // The probe writes the cover cache first, then the cover in the game's folder.
    const std::filesystem::path folderCover = rom.parent_path() / artwork::kGameFolderCoverName;
    ASSERT_TRUE(tolvane::testing::waitFor([&] { return std::filesystem::exists(folderCover); }, 60));
    EXPECT_TRUE(std::filesystem::exists(artwork::coverCacheFile(engine.activeSourcePath())));
}

}  // namespace
}  // namespace tolvane::app::emulation
