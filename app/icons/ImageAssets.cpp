#include "app/icons/ImageAssets.h"

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QImageReader>

// The assets live in this static library: registering them here keeps the linker from dropping them, whoever
// links the library. Q_INIT_RESOURCE must be used outside any namespace.
static void registerImageAssets() {
    static const bool registered = [] {
        Q_INIT_RESOURCE(image_assets);
        return true;
    }();
    (void)registered;
}

namespace tolvane::app {

QString imageAssetPath(QStringView name) {
    registerImageAssets();
    // Names come from the interface's own code; one that could step out of the asset folder is simply unknown.
    if (name.isEmpty() || name.contains(u'/')) return {};
    for (const QStringView suffix : {u".svg", u".png"}) {
        const QString path = QStringLiteral(":/tolvane/assets/") + name.toString() + suffix.toString();
        if (QFile::exists(path)) return path;
    }
    return {};
}

QImage imageAssetPicture(QStringView name, const QSize& pixels) {
    const QString path = imageAssetPath(name);
    if (path.isEmpty() || pixels.isEmpty()) return {};
    // Naming the format keeps the reader from loading every image plugin to guess it.
    QImageReader reader(path, QFileInfo(path).suffix().toLatin1());
    reader.setScaledSize(pixels);
    return reader.read();
}

bool applyApplicationIconFromAssets() {
    for (const QStringView name : {u"AppIcon", u"tolvane-icon"}) {
        const QString path = imageAssetPath(name);
        if (path.isEmpty()) continue;
        QGuiApplication::setWindowIcon(QIcon(path));
        return true;
    }
    return false;
}

}  // namespace tolvane::app
