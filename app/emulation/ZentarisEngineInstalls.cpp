// Cores and emulator programs the user brings: copied into the folders the emulation library searches.
#include <QFileInfo>

#include "app/emulation/LocalInstall.h"
#include "app/emulation/ZentarisEngine.h"
#include "app/paths/Paths.h"
#include "app/threads/Background.h"

namespace tolvane::app::emulation {

// Installs a core or an engine bundle from a path the user gives, by running installLocally on the
// libraryCalls_ queue. The two methods differ in target folder, InstallKind and banner texts. Each
// shows a banner at once, and its completion, which gets the engine back, replaces that with the
// outcome.
void ZentarisEngine::installLibretroCore(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    setBanner(QStringLiteral("Installing core %1…").arg(name));
    // The background work gets the library's address and its own copies of the path and folder, so
    // it reads no other engine member.
    const ZentarisLibrary* lib = &lib_;
    inBackground(
        libraryCalls_, this,
        [lib, source = path.toStdString(), folder = Paths::zentarisCores()] {
            return installLocally(*lib, source, folder, InstallKind::Core);
        },
        [name](ZentarisEngine& engine, const LocalInstallResult& result) {
            // A failure shows the error's text and leaves the catalog as it was, with no refresh.
            if (result.error) {
                engine.setBanner(
                    QStringLiteral("Could not install core: %1").arg(QString::fromStdString(*result.error)));
                return;
            }
            engine.refreshCatalog(true);
            engine.setBanner(
                QStringLiteral("Installed dynamic core %1 · %2").arg(name, QString::fromStdString(result.probeText)));
        });
}

void ZentarisEngine::installEngineBundle(const QString& path) {
    const QString name = QFileInfo(path).fileName();
    setBanner(QStringLiteral("Installing native engine %1…").arg(name));
    const ZentarisLibrary* lib = &lib_;
    inBackground(
        libraryCalls_, this,
        [lib, source = path.toStdString(), folder = Paths::zentarisEngines()] {
            // The kind must match the folder captured above: Engine goes with zentarisEngines, as
            // Core goes with zentarisCores.
            return installLocally(*lib, source, folder, InstallKind::Engine);
        },
        [name](ZentarisEngine& engine, const LocalInstallResult& result) {
            if (result.error) {
                engine.setBanner(
                    QStringLiteral("Could not install engine: %1").arg(QString::fromStdString(*result.error)));
                return;
            }
            engine.refreshCatalog(true);
            engine.setBanner(QStringLiteral("Installed native engine %1 into Tolvane.").arg(name));
        });
}

}  // namespace tolvane::app::emulation
