// Draws the built-in web games' covers, one JPEG a catalogue entry named after its id, into the folder given as
// the only argument. The pictures are the project's own: the entry's two accent colours as a diagonal gradient,
// a pattern of rings and bars placed by a seed made from the id and a faint scanline veil; the cards lay the
// entry's badge and title over it. Nothing is taken from the games' sites. Returns non-zero when a picture cannot be
// written.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cstdint>
#include <cstdio>

#include "app/webgames/AccentColour.h"
#include "app/webgames/WebGameCatalog.h"

namespace {

using tolvane::app::webgames::WebGameEntry;

constexpr int kWidth = 640;
constexpr int kHeight = 360;

// A small generator whose sequence depends only on the id, so every build draws the same pictures.
class Seeded {
public:
    explicit Seeded(const std::string& id) {
        for (const unsigned char c : id) state_ = (state_ ^ c) * 1099511628211ULL;
    }
    double next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return static_cast<double>(state_ % 10'000) / 10'000.0;
    }

private:
    std::uint64_t state_ = 1469598103934665603ULL;
};

QImage drawCover(const WebGameEntry& entry) {
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor start = tolvane::app::webgames::accentColour(QString::fromStdString(entry.accentHexStart));
    const QColor end = tolvane::app::webgames::accentColour(QString::fromStdString(entry.accentHexEnd));
    QLinearGradient background(0, 0, kWidth, kHeight);
    background.setColorAt(0, start);
    background.setColorAt(1, end);
    painter.fillRect(image.rect(), background);

    Seeded seed(entry.id);
    painter.setBrush(Qt::NoBrush);
    for (int ring = 0; ring < 7; ++ring) {
        const double radius = 40 + seed.next() * 170;
        const QPointF centre(seed.next() * kWidth, seed.next() * kHeight);
        QColor stroke = start.lighter(150 + static_cast<int>(seed.next() * 60));
        stroke.setAlphaF(0.18 + seed.next() * 0.2);
        painter.setPen(QPen(stroke, 3 + seed.next() * 10));
        painter.drawEllipse(centre, radius, radius);
    }
    for (int bar = 0; bar < 9; ++bar) {
        QColor fill = end.lighter(180);
        fill.setAlphaF(0.08 + seed.next() * 0.12);
        const double x = seed.next() * kWidth;
        const double width = 14 + seed.next() * 60;
        QPainterPath path;
        path.addRoundedRect(QRectF(x, -20, width, kHeight + 40), width / 2, width / 2);
        painter.save();
        painter.translate(x, kHeight / 2.0);
        painter.rotate(-24);
        painter.translate(-x, -kHeight / 2.0);
        painter.fillPath(path, fill);
        painter.restore();
    }
    painter.setPen(Qt::NoPen);
    for (int y = 0; y < kHeight; y += 4) painter.fillRect(0, y, kWidth, 1, QColor(0, 0, 0, 28));

    QLinearGradient shade(0, kHeight * 0.45, 0, kHeight);
    shade.setColorAt(0, QColor(0, 0, 0, 0));
    shade.setColorAt(1, QColor(0, 0, 0, 150));
    painter.fillRect(image.rect(), shade);

    return image;
}

}  // namespace

int main(int argc, char** argv) {
    QGuiApplication application(argc, argv);
    if (argc != 2) {
        std::fputs("usage: draw_web_game_covers FOLDER\n", stderr);
        return 2;
    }
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!folder.mkpath(QStringLiteral("."))) return 1;
    for (const auto* list : {&tolvane::app::webgames::catalog::portals(), &tolvane::app::webgames::catalog::games()}) {
        for (const WebGameEntry& entry : *list) {
            const QString file = folder.filePath(QString::fromStdString(entry.id) + QStringLiteral(".jpg"));
            if (!drawCover(entry).save(file, "JPEG", 86)) {
                std::fprintf(stderr, "cannot write %s\n", qPrintable(file));
                return 1;
            }
        }
    }
    return 0;
}
