#include "app/artwork/IntroMovieArt.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QStandardPaths>

#include <sys/wait.h>

#include <cerrno>
#include <fstream>

#include "tests/app/artwork/ArtFixtures.h"
#include "tests/support/Prerequisite.h"
#include "tests/support/RunTool.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace tolvane::app::artwork {
namespace {

namespace fs = std::filesystem;
using fixtures::picture;
using fixtures::text;

// A 13-second film of 960 x 540 with black bars above row 70 and below row 469, losslessly encoded with every
// frame a key frame. Small and quick to seek, so the extraction's ten seconds hold on a busy machine too.
bool makeLetterboxedMovie(const fs::path& file) {
    fs::create_directories(file.parent_path());
    return tolvane::testing::runTool(
               {"ffmpeg", "-loglevel", "error", "-y", "-f", "lavfi", "-i",
                "color=c=black:s=960x540:r=2:d=13,drawbox=x=0:y=70:w=960:h=400:color=0x808080:t=fill", "-c:v",
                "libx264", "-g", "1", "-qp", "0", "-pix_fmt", "yuv444p", file.string()},
               file.parent_path()) == 0;
}

bool leftoverFrameFiles() {
    const QStringList names = QDir(QDir::tempPath()).entryList({QStringLiteral("tolvane-movie-*")}, QDir::Files);
    return !names.isEmpty();
}

class IntroMovieTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (QStandardPaths::findExecutable("ffmpeg").isEmpty()) TOLVANE_SKIP_MISSING("ffmpeg");
    }
    // A stand-in ffmpeg first on the PATH running `script`.
    void standIn(const std::string& script) {
        const fs::path program = tools_.write("ffmpeg", "#!/bin/sh\n" + script + "\n");
        fs::permissions(program, fs::perms::owner_all);
        path_.emplace("PATH", tools_.path().string() + ":" + std::getenv("PATH"));
    }
    tolvane::testing::TempDir game_;
    tolvane::testing::TempDir tools_;
    std::optional<tolvane::testing::ScopedEnv> path_;
};

TEST_F(IntroMovieTest, AFrameOfAnMp4OrMkvFilmLosesItsBars) {
    for (const char* name : {"Movies/intro.mp4", "Video/attract.mkv"}) {
        tolvane::testing::TempDir game;
        ASSERT_TRUE(makeLetterboxedMovie(game.path() / name)) << name;
        const auto art = extractFromIntroMovie(game.path());
        ASSERT_TRUE(art) << name;
        EXPECT_EQ(art->image.size(), QSize(960, 400)) << name;
        EXPECT_TRUE(art->isWideCover);
        EXPECT_EQ(art->sourceNote, QString::fromStdString(fs::path(name).filename().string()));
    }
    EXPECT_FALSE(leftoverFrameFiles());
}

TEST_F(IntroMovieTest, TheBestNamedMovieIsTheOnlyOneTried) {
    // logo_intro (70) in Movies loses to Attract (110) in Video; the chosen one is broken, so there is no frame.
    ASSERT_TRUE(makeLetterboxedMovie(game_.path() / "Movies" / "logo_intro.mp4"));
    game_.write("Video/Attract.wmv", "not a film");
    EXPECT_FALSE(extractFromIntroMovie(game_.path()));
    // Movies directly in the game folder or one level further down are not found.
    tolvane::testing::TempDir other;
    ASSERT_TRUE(makeLetterboxedMovie(other.path() / "intro.mp4"));
    ASSERT_TRUE(makeLetterboxedMovie(other.path() / "Movies" / "en" / "intro.mp4"));
    EXPECT_FALSE(extractFromIntroMovie(other.path()));
}

TEST_F(IntroMovieTest, AFailingOrSlowFfmpegGivesNothingAndLeavesNothing) {
    game_.write("Movies/intro.bik", "film");
    standIn("exit 1");
    EXPECT_FALSE(extractFromIntroMovie(game_.path()));
    EXPECT_FALSE(leftoverFrameFiles());

    // Writes its frame file and then sleeps past the limit: it is ended, reaped, and its file removed.
    standIn("for last; do :; done; : > \"$last\"; exec sleep 11");
    EXPECT_FALSE(extractFromIntroMovie(game_.path()));
    EXPECT_EQ(::waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
    EXPECT_FALSE(leftoverFrameFiles());
}

TEST(LetterboxTrim, CutsBarsAndKeepsSmallFrames) {
    QImage frame = picture(640, 480, Qt::black);
    for (int y = 60; y < 420; ++y) {
        for (int x = 0; x < 640; ++x) frame.setPixelColor(x, y, Qt::gray);
    }
    EXPECT_EQ(trimLetterboxBars(frame).size(), QSize(640, 360));
    EXPECT_EQ(trimLetterboxBars(picture(100, 400, Qt::gray)).size(), QSize(100, 400));
}

}  // namespace
}  // namespace tolvane::app::artwork
