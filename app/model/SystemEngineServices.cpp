#include <QDesktopServices>
#include <QUrl>

#include "app/model/EngineServices.h"

namespace tolvane::app {

EngineServices EngineServices::system() {
    EngineServices services;
    services.revealFolder = [](const std::filesystem::path& folder) {
        QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(folder.string())));
    };
    return services;
}

}  // namespace tolvane::app
