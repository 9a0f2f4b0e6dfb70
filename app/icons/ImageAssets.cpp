#include "app/icons/ImageAssets.h"

#include <QFile>
#include <QGuiApplication>
#include <QIcon>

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
