/*
 * Tells cores from emulator programs by the lower-cased file extension alone, without opening the
 * file.
 */
#include "app/emulation/InstallKinds.h"

#include <QFileInfo>

namespace tolvane::app::emulation {

namespace {

QString extensionOf(const QString& path) { return QFileInfo(path).suffix().toLower(); }

}  // namespace

std::optional<InstallKind> installKindOf(const QString& path) {
    // Only the part after the last dot counts, so "x.SO" is a core but "x.so.1" is not.
    const QString extension = extensionOf(path);
    if (extension == QLatin1String("so")) return InstallKind::Core;
    if (extension == QLatin1String("appimage")) return InstallKind::Engine;
    return std::nullopt;
}

InstallKind chosenCoreKind(const QString& path) {
    return extensionOf(path) == QLatin1String("appimage") ? InstallKind::Engine : InstallKind::Core;
}

}  // namespace tolvane::app::emulation
