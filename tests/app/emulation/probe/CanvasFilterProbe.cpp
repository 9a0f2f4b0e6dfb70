// Draws an emulation canvas in a real window on an X server and reads the pixels back: pixel-art systems
// must stay crisp when magnified, the others blend.
#include <gtest/gtest.h>
#include <QGuiApplication>
#include <QMouseEvent>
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

// A window of `size` on `background` that the canvas fills.
struct CanvasWindow {
    QQuickWindow window;
    ZentarisFrameSink sink;
    ZentarisCanvas canvas{window.contentItem()};

    CanvasWindow(QSize size, QColor background) {
        window.resize(size);
        window.setColor(background);
        canvas.setSize(size);
    }
    void show() {
        window.show();
        testing::waitFor([this] { return window.isExposed(); }, 10);
    }
    // Whether the window shows `color` at `at` within a few seconds.
    bool shows(QPoint at, QColor color) {
        return testing::waitFor([&] { return QColor(window.grabWindow().pixel(at)) == color; }, 5);
    }
};

QImage filled(QSize size, Qt::GlobalColor color) {
    QImage image(size, QImage::Format_RGBX8888);
    image.fill(color);
    return image;
}

// Distinct grey levels inside the canvas after an 8x magnification of a one-pixel checkerboard.
std::set<int> greyLevelsShown(const char* system) {
    CanvasWindow shown(QSize(256, 256), Qt::black);
    shown.canvas.attach(&shown.sink);
    shown.sink.present(checkerboard(32), isPixelArtSystem(system));
    shown.show();
    testing::waitFor([] { return false; }, 0.5);
    const QImage shot = shown.window.grabWindow();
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
    CanvasWindow shown(QSize(300, 100), Qt::red);
    shown.sink.present(filled(QSize(10, 10), Qt::white), true);
    shown.canvas.attach(&shown.sink);  // attached late: shows the latest frame at once
    shown.show();
    testing::waitFor([] { return false; }, 0.5);
    const QImage shot = shown.window.grabWindow();
    EXPECT_EQ(QColor(shot.pixel(150, 50)), QColor(Qt::white));
    EXPECT_EQ(QColor(shot.pixel(20, 50)), QColor(Qt::red)) << "the window shows through beside the frame";
    EXPECT_EQ(QColor(shot.pixel(280, 50)), QColor(Qt::red));
    EXPECT_EQ(shown.canvas.implicitWidth(), 0) << "frames never change the item's size";
}

// Each frame replaces the picture: frames of the shown size swap the texture alone, and a frame of another size
// is letterboxed anew.
TEST(CanvasFilterProbe, EachFrameReplacesThePicture) {
    CanvasWindow shown(QSize(300, 100), Qt::red);
    shown.canvas.attach(&shown.sink);
    shown.sink.present(filled(QSize(10, 10), Qt::white), true);
    shown.show();
    EXPECT_TRUE(shown.shows(QPoint(150, 50), Qt::white));
    for (const Qt::GlobalColor color : {Qt::blue, Qt::green, Qt::black}) {
        shown.sink.present(filled(QSize(10, 10), color), true);
        EXPECT_TRUE(shown.shows(QPoint(150, 50), color)) << "a frame of the same size";
    }
    shown.sink.present(filled(QSize(20, 10), Qt::blue), true);
    EXPECT_TRUE(shown.shows(QPoint(60, 50), Qt::blue)) << "a wider frame fills more of the canvas";
    EXPECT_EQ(QColor(shown.window.grabWindow().pixel(30, 50)), QColor(Qt::red));
    shown.sink.present(QImage(), true);
    EXPECT_TRUE(shown.shows(QPoint(150, 50), Qt::red)) << "no frame blanks the canvas";
}

// Counts the hover events an item under the pointer receives.
class HoverCounter : public QQuickItem {
public:
    explicit HoverCounter(QQuickItem* parent) : QQuickItem(parent) { setAcceptHoverEvents(true); }
    int events = 0;

protected:
    void hoverEnterEvent(QHoverEvent*) override { ++events; }
    void hoverMoveEvent(QHoverEvent*) override { ++events; }
};

// A window sends a hover event through its items with each frame in which an item changed, so the pointer's
// item learns when something moved under it. A new game frame changes the picture only: it must not send one.
TEST(CanvasFilterProbe, NewFramesSendNoHoverEvents) {
    CanvasWindow shown(QSize(300, 100), Qt::red);
    HoverCounter hovered(shown.window.contentItem());
    hovered.setSize(QSizeF(300, 100));
    shown.canvas.attach(&shown.sink);
    shown.sink.present(filled(QSize(10, 10), Qt::white), true);
    shown.show();
    const QPointF inside(150, 50);
    QMouseEvent move(QEvent::MouseMove, inside, inside, shown.window.mapToGlobal(inside), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QGuiApplication::sendEvent(&shown.window, &move);
    ASSERT_TRUE(testing::waitFor([&] { return hovered.events > 0; }, 5)) << "the pointer is over the item";
    testing::waitFor([] { return false; }, 0.3);
    const int before = hovered.events;
    int swapped = 0;
    QObject::connect(&shown.window, &QQuickWindow::frameSwapped, &shown.window, [&swapped] { ++swapped; });
    for (const Qt::GlobalColor color : {Qt::blue, Qt::green, Qt::black, Qt::white}) {
        const int presented = swapped;
        shown.sink.present(filled(QSize(10, 10), color), true);
        ASSERT_TRUE(testing::waitFor([&] { return swapped > presented; }, 5));
    }
    EXPECT_EQ(hovered.events, before);
}

}  // namespace
}  // namespace tolvane::app::emulation

int main(int argc, char** argv) {
    testing::InitGoogleTest(&argc, argv);
    QGuiApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
