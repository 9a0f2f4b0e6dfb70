#include "app/webgames/WebGameCoverArt.h"

#include <QFile>

// The covers are compiled into the web games' library, whose resources register only when asked to.
static void registerWebGameCovers() { Q_INIT_RESOURCE(WebGameCovers); }

namespace tolvane::app::webgames {

namespace {

QString resourcePath(const QString& id) {
    static const bool registered = [] {
        registerWebGameCovers();
        return true;
    }();
    (void)registered;
    return QStringLiteral(":/WebGameCovers/") + id + QStringLiteral(".jpg");
}

}  // namespace

QUrl WebGameCoverArt::url(const QString& id) {
    const QString path = resourcePath(id);
    if (id.isEmpty() || id.contains(QLatin1Char('/')) || !QFile::exists(path)) return {};
    return QUrl(QStringLiteral("qrc") + path);
}

}  // namespace tolvane::app::webgames
