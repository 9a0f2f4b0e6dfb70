/*
 * Renders small QML pages to PNG files through saveViaWindow and checks both results of each shot:
 * the picture, read back from disk, and the line reported for it. The fixture gives each test its
 * own QML engine, ready page, temporary folder and captured output, so the expected text covers
 * that test's shots alone. Pages are sized in points and pictures in pixels, two to a point, so
 * pixel coordinates in the checks are double those in the QML. The last test needs no fixture and
 * checks the wording of the output lines directly.
 */
#include "app/shots/ShotCapture.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QImageReader>
#include <QQmlComponent>
#include <QQmlEngine>

#include <cstdio>
#include <filesystem>
#include <string>

#include "app/shell/StudioShell.h"
#include "app/shots/ShotLines.h"
#include "tests/support/TempDir.h"

namespace tolvane::app::shots {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

// A page in the design system's window colour, with a mark in the primary colour at its top left.
constexpr const char* kPage =
    "import QtQuick\nimport Tolvane.Design\n"
    "Rectangle { color: TolvaneTheme.windowBackground\n"
    "  Rectangle { objectName: \"mark\"; width: 10; height: 10; color: TolvaneTheme.primary } }\n";

// The capture's standard output, read back as text.
class CapturedLines {
public:
    CapturedLines() : file_(std::tmpfile()), lines_(file_) {}
    // The body runs before lines_ is destroyed, so the ShotLines destructor must not touch the
    // stream.
    ~CapturedLines() { std::fclose(file_); }
    ShotLines& lines() { return lines_; }
    // Returns everything written since the start, not just what is new since the last call.
    // Rewinding is also what allows a read to follow a write on the same stream, and reading on to
    // the end is what allows later lines to be written after it.
    std::string text() {
        std::rewind(file_);
        std::string result;
        // The character is held as an int so that EOF stays distinct from a byte of value 0xFF.
        for (int c; (c = std::fgetc(file_)) != EOF;) result.push_back(static_cast<char>(c));
        return result;
    }

private:
    // Must stay declared before lines_: members are initialised in declaration order, and lines_
    // is built from this stream.
    std::FILE* file_;
    ShotLines lines_;
};

class ShotCaptureTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure here makes GoogleTest skip the test's body, so no pixel is compared
        // under another renderer.
        ASSERT_EQ(qEnvironmentVariable("QT_QUICK_BACKEND"), QStringLiteral("software"))
            << "runs as its own CTest entry with the software scene graph";
        // The import path has to be set before setData, which compiles the page and resolves its
        // Tolvane.Design import.
        engine.addImportPath(StudioShell::qmlImportFolder());
        page.setData(kPage, QUrl());
        ASSERT_TRUE(page.isReady()) << page.errorString().toStdString();
    }

    // Shoots the shared page and passes on saveViaWindow's result; the line it reports collects in
    // output. Tests with a page of their own call saveViaWindow directly.
    bool shoot(QSizeF size, ShotScheme scheme, const fs::path& file) {
        return saveViaWindow(page, {}, size, scheme, QString::fromStdString(file.string()), output.lines());
    }

    // Declared before page, which is built on it and must be destroyed first.
    QQmlEngine engine;
    QQmlComponent page{&engine};
    TempDir folder;
    CapturedLines output;
};

TEST_F(ShotCaptureTest, APointSizeGivesTwiceThePixelsAndTheSavedLine) {
    ASSERT_TRUE(shoot({1280, 800}, ShotScheme::dark, folder.path() / "x.png"));
    EXPECT_EQ(output.text(), "SHOT_SAVED: x.png (2560x1600)\n");

    QImageReader reader(QString::fromStdString((folder.path() / "x.png").string()));
    EXPECT_EQ(reader.format(), "png");
    const QImage image = reader.read();
    EXPECT_EQ(image.size(), QSize(2560, 1600));
    EXPECT_TRUE(image.hasAlphaChannel());
    // PNG stores its density per metre: 144 / 0.0254 is 5669.3, kept as the whole number 5669.
    EXPECT_EQ(image.dotsPerMeterX(), 5669) << "144 dots per inch";
    EXPECT_EQ(image.dotsPerMeterY(), 5669);
    // The 10-point mark covers 20 pixels: drawn at two pixels per point, not stretched afterwards.
    EXPECT_EQ(image.pixelColor(19, 19), QColor(Qt::white));
    // The mark covers pixels 0 to 19 each way, so 19 is its last pixel and 20 the first of the
    // background.
    EXPECT_NE(image.pixelColor(20, 20), QColor(Qt::white));
}

TEST_F(ShotCaptureTest, PixelSizesAreTruncatedDoubles) {
    EXPECT_EQ(shotPixelSize({508, 390}), QSize(1016, 780));
    // The size is doubled before the fraction goes: 100.7 gives 201.4 and so 201, where dropping
    // the fraction first would give 200.
    EXPECT_EQ(shotPixelSize({100.7, 50.2}), QSize(201, 100));
    ASSERT_TRUE(shoot({508, 390}, ShotScheme::dark, folder.path() / "menu.png"));
    EXPECT_EQ(output.text(), "SHOT_SAVED: menu.png (1016x780)\n");
    EXPECT_EQ(QImage(QString::fromStdString((folder.path() / "menu.png").string())).size(), QSize(1016, 780));
}

TEST_F(ShotCaptureTest, TheSchemeIsForcedForEachShot) {
    ASSERT_TRUE(shoot({200, 100}, ShotScheme::light, folder.path() / "light.png"));
    ASSERT_TRUE(shoot({200, 100}, ShotScheme::dark, folder.path() / "dark.png"));
    ASSERT_TRUE(shoot({200, 100}, ShotScheme::light, folder.path() / "light-again.png"));
    // Takes pixels, not points: in these 400x200 pictures (200, 100) is the middle of the
    // background and (5, 5) lies inside the mark.
    const auto at = [&](const char* name, int x, int y) {
        return QImage(QString::fromStdString((folder.path() / name).string())).pixelColor(x, y);
    };
    EXPECT_EQ(at("dark.png", 200, 100), QColor("#1e1e1e"));
    EXPECT_EQ(at("dark.png", 5, 5), QColor("#ffffff"));
    EXPECT_EQ(at("light.png", 200, 100), QColor("#ececec"));
    EXPECT_EQ(at("light.png", 5, 5), QColor("#000000"));
    EXPECT_EQ(at("light-again.png", 200, 100), QColor("#ececec")) << "a dark shot leaves nothing behind";
}

// A text field, a combo box and the tracks of two switches take the forced scheme's colours, whatever the desktop's
// palette is.
TEST_F(ShotCaptureTest, ControlsTakeTheForcedScheme) {
    QQmlComponent controls(&engine);
    controls.setData(
        "import QtQuick\nimport QtQuick.Controls\nimport QtQuick.Controls.Basic as Basic\n"
        "Item { TextField { x: 10; y: 10; width: 120; height: 30 }\n"
        "  ComboBox { x: 10; y: 50; width: 120; height: 30; model: [\"Steam\"] }\n"
        "  Basic.Switch { x: 136; y: 8 }\n"
        "  Basic.Switch { x: 136; y: 52; checked: true } }\n",
        QUrl());
    ASSERT_TRUE(controls.isReady()) << controls.errorString().toStdString();
    // One component serves both schemes, so the light pass also shows that nothing of the dark one
    // stays with it.
    for (const ShotScheme scheme : {ShotScheme::dark, ShotScheme::light}) {
        const bool dark = scheme == ShotScheme::dark;
        SCOPED_TRACE(dark ? "dark" : "light");
        const fs::path file = folder.path() / (dark ? "dark.png" : "light.png");
        ASSERT_TRUE(
            saveViaWindow(controls, {}, {220, 100}, scheme, QString::fromStdString(file.string()), output.lines()));
        const QImage image(QString::fromStdString(file.string()));
        // Inside each control, clear of its text and its arrows, and on the off switch's track beside its knob, at
        // two pixels per point.
        for (const QPoint point : {QPoint(2 * 100, 2 * 25), QPoint(2 * 90, 2 * 65), QPoint(2 * 186, 2 * 28)}) {
            // Lightness runs from 0 to 255. The gap between the two limits makes a middling grey
            // fail under either scheme.
            const int lightness = image.pixelColor(point).lightness();
            if (dark) {
                EXPECT_LT(lightness, 90) << point.x() << "," << point.y();
            } else {
                EXPECT_GT(lightness, 170) << point.x() << "," << point.y();
            }
        }
        // The switch that is on shows the accent on its track, beside its knob.
        const QColor on = image.pixelColor(2 * 150, 2 * 72);
        // A grey track has equal red and blue, a difference of 0, so only a clearly blue one
        // passes.
        EXPECT_GT(on.blue(), on.red() + 120) << on.name().toStdString();
    }
}

// A picture that is still being looked for when the page has settled is waited for, as the window of a user
// shows it once it has come: the page is drawn the same way in both, only later.
TEST_F(ShotCaptureTest, APictureStillLoadingIsWaitedFor) {
    QQmlComponent slow(&engine);
    // No picture is loaded here: the mark stays red while pendingTicket is not 0, and the timer
    // sets it to 0 after 600 ms. A shot taken before that would save red.
    slow.setData(
        "import QtQuick\n"
        "Rectangle { color: \"black\"\n"
        "  Rectangle { id: cover; property real pendingTicket: 7; width: 10; height: 10\n"
        "    color: pendingTicket === 0 ? \"lime\" : \"red\" }\n"
        "  Timer { interval: 600; running: true; onTriggered: cover.pendingTicket = 0 } }\n",
        QUrl());
    ASSERT_TRUE(slow.isReady()) << slow.errorString().toStdString();
    const fs::path file = folder.path() / "slow.png";
    ASSERT_TRUE(
        saveViaWindow(slow, {}, {40, 40}, ShotScheme::dark, QString::fromStdString(file.string()), output.lines()));
    // Lime in QML is #00ff00, the same colour as Qt::green.
    EXPECT_EQ(QImage(QString::fromStdString(file.string())).pixelColor(5, 5), QColor(Qt::green));
}

TEST_F(ShotCaptureTest, AnExistingFileIsReplacedWhole) {
    const fs::path file = folder.write("x.png", std::string(4'000'000, 'z'));
    ASSERT_TRUE(shoot({120, 80}, ShotScheme::dark, file));
    EXPECT_EQ(QImage(QString::fromStdString(file.string())).size(), QSize(240, 160));
    // Decoding alone would not show a leftover tail, since a PNG reader stops at the image's end
    // marker. Writing over the old bytes without truncating would leave the file at 4,000,000
    // bytes.
    EXPECT_LT(fs::file_size(file), 100'000U) << "no tail of the old file";
    // Also fails if a working file under another name is left beside the picture.
    for (const auto& entry : fs::directory_iterator(folder.path())) EXPECT_EQ(entry.path().filename(), "x.png");
}

TEST_F(ShotCaptureTest, AMissingFolderGivesTheErrorLineAndTheNextShotStillRuns) {
    EXPECT_FALSE(shoot({120, 80}, ShotScheme::dark, folder.path() / "missing/a.png"));
    EXPECT_TRUE(shoot({120, 80}, ShotScheme::dark, folder.path() / "b.png"));
    // The error line gives the file's name without its "missing" folder, and the second shot goes
    // through the same page and output as the failed one.
    EXPECT_EQ(output.text(), "SHOT_RENDERER_ERROR: a.png: No such file or directory\nSHOT_SAVED: b.png (240x160)\n");
    EXPECT_FALSE(fs::exists(folder.path() / "missing"));
}

TEST_F(ShotCaptureTest, AFolderThatIsAFileLeavesItAlone) {
    const fs::path plainFile = folder.write("taken", "keep");
    EXPECT_FALSE(shoot({120, 80}, ShotScheme::dark, plainFile / "a.png"));
    const std::string text = output.text();
    // Searching backwards from position 0 can match only at the start, so this is a prefix test;
    // the system's own wording after it is left open.
    EXPECT_EQ(text.rfind("SHOT_RENDERER_ERROR: a.png: ", 0), 0U) << text;
    EXPECT_EQ(text.find(folder.path().string()), std::string::npos) << "names the file only: " << text;
    EXPECT_EQ(testing::readFile(plainFile), "keep");
}

TEST(ShotLines, NamesAndMessagesArePlainText) {
    // Each line break or control character becomes one question mark. The escape character goes,
    // but the printable "[31m" after it stays, and the accented letters and signs below pass
    // unchanged.
    EXPECT_EQ(ShotLines::plain(QStringLiteral("a\nb\rc\x1b[31md\u2028e\u0085")), QStringLiteral("a?b?c?[31md?e?"));
    EXPECT_EQ(ShotLines::plain(QStringLiteral("Été · 1280×800")), QStringLiteral("Été · 1280×800"));

    std::FILE* file = std::tmpfile();
    ShotLines lines(file);
    // Were the line break kept, the rest of this folder name would stand on a line of its own and
    // read as a saved shot.
    lines.done(QStringLiteral("/tmp/shots\nSHOT_SAVED: fake.png (1x1)"));
    lines.writeFailed(QStringLiteral("a.png"), QStringLiteral("Disk\nfull"));
    std::rewind(file);
    std::string text;
    for (int c; (c = std::fgetc(file)) != EOF;) text.push_back(static_cast<char>(c));
    std::fclose(file);
    EXPECT_EQ(text,
              "SHOT_RENDERER_DONE: /tmp/shots?SHOT_SAVED: fake.png (1x1)\nSHOT_RENDERER_ERROR: a.png: Disk?full\n");
}

}  // namespace
}  // namespace tolvane::app::shots
