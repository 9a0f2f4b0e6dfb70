// Draws an emulation canvas in a real window on an X server and reads the pixels back: pixel-art systems
// must stay crisp when magnified, the others blend.
#include <gtest/gtest.h>
#include <QGuiApplication>
#include <QQuickItem>
#include <QQuickWindow>

#include <set>

#include "app/emulation/ConsoleSystems.h"
#include "app/emulation/ZentarisCanvas.h"
#include "app/emulation/ZentarisFrameSink.h"
#include "tests/app/emulation/ScriptedZentaris.h"

namespace tolvane::app::emulation {
namespace {

QImage checkerboard(int size) {
    QImage image(size, size, QImage::Format_RGBX8888);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) image.setPixelColor(x, y, ((x + y) % 2) != 0 ? Qt::white : Qt::black);
    }
    return image;
}

// Distinct grey levels inside the canvas after an 8x magnification of a one-pixel checkerboard.
std::set<int> greyLevelsShown(const char* system) {
    QQuickWindow window;
    window.resize(256, 256);
    window.setColor(Qt::black);
    ZentarisFrameSink sink;
    ZentarisCanvas canvas(window.contentItem());
    canvas.setSize(QSizeF(256, 256));
    canvas.attach(&sink);
    sink.present(checkerboard(32), isPixelArtSystem(system));
    window.show();
    testing::waitFor([&] { return window.isExposed(); }, 10);
    testing::waitFor([] { return false; }, 0.5);
    const QImage shot = window.grabWindow();
    std::set<int> levels;
    for (int y = 16; y < 240; ++y) {
        for (int x = 16; x < 240; ++x) levels.insert(qGray(shot.pixel(x, y)));
    }
    return levels;
}

TEST(CanvasFilterProbe, PixelArtStaysCrispAndOtherPicturesBlend) {
    const std::set<int> nes = greyLevelsShown("nes");
    EXPECT_EQ(nes, (std::set<int>{0, 255})) << "nearest-neighbour magnification";
    const std::set<int> ps1 = greyLevelsShown("ps1");
    EXPECT_GT(ps1.size(), 8u) << "linear magnification blends neighbouring pixels";
}

TEST(CanvasFilterProbe, TheFrameIsLetterboxedOnATransparentCanvas) {
    QQuickWindow window;
    window.resize(300, 100);
    window.setColor(Qt::red);
    ZentarisFrameSink sink;
    ZentarisCanvas canvas(window.contentItem());
    canvas.setSize(QSizeF(300, 100));
    QImage white(10, 10, QImage::Format_RGBX8888);
    white.fill(Qt::white);
    sink.present(white, true);
    canvas.attach(&sink);  // attached late: shows the latest frame at once
    window.show();
    testing::waitFor([&] { return window.isExposed(); }, 10);
    testing::waitFor([] { return false; }, 0.5);
    const QImage shot = window.grabWindow();
    EXPECT_EQ(QColor(shot.pixel(150, 50)), QColor(Qt::white));
    EXPECT_EQ(QColor(shot.pixel(20, 50)), QColor(Qt::red)) << "the window shows through beside the frame";
    EXPECT_EQ(QColor(shot.pixel(280, 50)), QColor(Qt::red));
    EXPECT_EQ(canvas.implicitWidth(), 0) << "frames never change the item's size";
}

}  // namespace
}  // namespace tolvane::app::emulation

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    QGuiApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
