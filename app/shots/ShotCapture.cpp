/*
 * Draws one QML page into a QImage through a QQuickRenderControl and writes the image as a PNG.
 * saveViaWindow builds the scope and the page, lets them settle, waits for pictures, polishes
 * again and renders a single frame; only then does it open the destination. The helpers supply the
 * background, the timed wait and the error text.
 */
#include "app/shots/ShotCapture.h"

#include <QColor>
#include <QEventLoop>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QLoggingCategory>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickRenderControl>
#include <QQuickRenderTarget>
#include <QQuickWindow>
#include <QSaveFile>
#include <QTimer>

#include <chrono>
#include <cmath>
#include <memory>

#include "app/shots/PendingPictures.h"
#include "app/shots/ShotLines.h"
#include "app/shots/ThemeSwitch.h"

Q_LOGGING_CATEGORY(shotCaptureLog, "tolvane.shots.capture")

namespace tolvane::app::shots {

namespace {

constexpr std::chrono::milliseconds kSettleWait{140};
// Guards the wait for the page's pictures against a load that never ends; the shot is drawn either way.
constexpr std::chrono::seconds kPictureLimit{10};
constexpr qreal kPixelsPerPoint = 2.0;
// 144 dots per inch in the PNG's pHYs chunk, which counts dots per metre.
constexpr int kDotsPerMetre = 5669;

QColor backgroundOf(ShotScheme scheme) {
    return scheme == ShotScheme::dark ? QColor::fromRgbF(0.11F, 0.115F, 0.13F) : QColor::fromRgbF(0.96F, 0.965F, 0.98F);
}

// A nested event loop keeps timers and queued calls running during the wait, which a plain sleep
// would hold back.
void settle() {
    QEventLoop loop;
    QTimer::singleShot(kSettleWait, &loop, &QEventLoop::quit);
    loop.exec();
}

// The write error as the system describes it, naming no folder.
QString describeWriteError(const QSaveFile& file, const QString& destination) {
    QString description = file.errorString();
    const QFileInfo info(destination);
    // The full path goes first: removing the folder first would turn "/a/b/x.png" into "/x.png",
    // and this replacement would no longer match.
    description.replace(info.absoluteFilePath(), info.fileName());
    description.replace(info.absolutePath(), QString());
    return description.isEmpty() ? QStringLiteral("the file could not be written") : description;
}

}  // namespace

// For example, 1280 by 800 points give 2560 by 1600 pixels, and a side of 100.3 points gives 200,
// not 201.
QSize shotPixelSize(QSizeF size) {
    return {static_cast<int>(std::trunc(size.width() * kPixelsPerPoint)),
            static_cast<int>(std::trunc(size.height() * kPixelsPerPoint))};
}

bool saveViaWindow(QQmlComponent& page, const QVariantMap& properties, QSizeF size, ShotScheme scheme,
                   const QString& destination, ShotLines& lines) {
    const QString name = QFileInfo(destination).fileName();
    const QSize pixels = shotPixelSize(size);
    QImage bitmap(pixels, QImage::Format_ARGB32_Premultiplied);
    // A size with a zero side gives a null image too, not only a failed allocation.
    if (bitmap.isNull()) {
        lines.bitmapFailed(name);
        return false;
    }
    bitmap.setDevicePixelRatio(kPixelsPerPoint);
    bitmap.fill(backgroundOf(scheme));

    const std::unique_ptr<QObject> schemeBinding =
        holdThemeProperty(*page.engine(), QStringLiteral("darkScheme"), scheme == ShotScheme::dark);
    QQuickRenderControl control;
    QQuickWindow window(&control);
    window.setColor(backgroundOf(scheme));
    window.resize(size.toSize());
    // The target only points at `bitmap`, which must outlive the drawing; declared before the
    // window, it is destroyed after it.
    QQuickRenderTarget target = QQuickRenderTarget::fromPaintDevice(&bitmap);
    target.setDevicePixelRatio(kPixelsPerPoint);
    window.setRenderTarget(target);

    // The page lies in a scope whose controls take the forced scheme's colours, not the desktop's palette.
    QQmlComponent scopeComponent(page.engine());
    scopeComponent.setData(QByteArrayLiteral("import Tolvane.Design\nThemePaletteScope {}\n"), QUrl());
    const std::unique_ptr<QQuickItem> scope(qobject_cast<QQuickItem*>(scopeComponent.create()));
    QObject* created = page.createWithInitialProperties(properties);
    std::unique_ptr<QQuickItem> item(qobject_cast<QQuickItem*>(created));
    if (item == nullptr || scope == nullptr) {
        qCWarning(shotCaptureLog) << name << "has no page:" << page.errorString() << scopeComponent.errorString();
        // A root object that is not a QQuickItem casts to null, so no unique_ptr owns it and it is
        // deleted by hand.
        if (item == nullptr) delete created;
        lines.bitmapFailed(name);
        return false;
    }
    // This sets the visual parent only; the unique_ptrs still own scope and page, and both go
    // before the window does.
    scope->setParentItem(window.contentItem());
    scope->setSize(size);
    item->setParentItem(scope.get());
    item->setSize(size);

    control.polishItems();
    settle();
    if (!awaitPictures(*item, kPictureLimit)) qCWarning(shotCaptureLog) << name << "is drawn with pictures missing";
    // Pictures that arrived during the wait can change the layout, so the items are polished once
    // more. sync then copies their state into the scene graph, which render draws.
    control.polishItems();
    control.beginFrame();
    control.sync();
    control.render();
    control.endFrame();
    item.reset();

    bitmap.setDotsPerMeterX(kDotsPerMetre);
    bitmap.setDotsPerMeterY(kDotsPerMetre);
    // Until commit the bytes lie in a temporary file, so an earlier shot of the same name survives
    // a failed encode.
    QSaveFile file(destination);
    if (!file.open(QIODevice::WriteOnly)) {
        lines.writeFailed(name, describeWriteError(file, destination));
        return false;
    }
    QImageWriter writer(&file, "png");
    // PNG stores straight alpha, while the frame was drawn with premultiplied alpha.
    if (!writer.write(bitmap.convertToFormat(QImage::Format_ARGB32))) {
        file.cancelWriting();
        lines.encodeFailed(name);
        return false;
    }
    if (!file.commit()) {
        lines.writeFailed(name, describeWriteError(file, destination));
        return false;
    }
    lines.saved(name, bitmap.width(), bitmap.height());
    return true;
}

}  // namespace tolvane::app::shots
