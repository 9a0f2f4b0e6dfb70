/*
 * Turns asset names into qrc addresses for QML, keeping the address empty when the lookup finds no
 * path.
 */
#include "app/qml/design/ImageAssets.h"

#include "app/icons/ImageAssets.h"

namespace tolvane::design {

ImageAssets::ImageAssets(QObject* parent) : QObject(parent) {}

QUrl ImageAssets::url(const QString& name) const {
    const QString path = app::imageAssetPath(name);
    return path.isEmpty() ? QUrl() : QUrl(QStringLiteral("qrc") + path);
}

}  // namespace tolvane::design
