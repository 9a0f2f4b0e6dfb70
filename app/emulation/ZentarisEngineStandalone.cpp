// Consoles played in their own emulator program, and the folders the user drops cores and engines into.
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

#include <filesystem>

#include "app/emulation/StandaloneLaunchArguments.h"
#include "app/emulation/ZentarisEngine.h"
#include "app/paths/Paths.h"

namespace tolvane::app::emulation {
namespace {

QString textOf(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

}  // namespace

bool ZentarisEngine::launchStandaloneEngine(const QString& systemKey, const std::optional<QString>& romPath) {
    const std::optional<ZentCoreEntry> entry = activeCore(systemKey.toStdString());
    if (!entry || entry->tier.find("Standalone") == std::string::npos || !entry->path) return false;
    const QString program = QString::fromStdString(*entry->path);
    const QString name = QString::fromStdString(entry->name);
    // The emulator runs on its own, from its own folder; the host neither waits for it nor watches it.
    QProcess process;
    process.setProgram(program);
    if (romPath) process.setArguments(standaloneLaunchArguments(systemKey, *romPath));
    process.setWorkingDirectory(QFileInfo(program).absolutePath());
    if (!process.startDetached()) {
        setBanner(QStringLiteral("Failed to launch %1: %2").arg(name, process.errorString()));
        return false;
    }
    setBanner(romPath ? QStringLiteral("Launched %1 in Full Screen.").arg(name)
                      : QStringLiteral("Launched %1.").arg(name));
    return true;
}

void ZentarisEngine::runModernEngineInstaller() {
    const std::filesystem::path folder = Paths::zentarisCores().parent_path();
    const std::filesystem::path script = folder / "Install-Modern-Engines.command";
    std::error_code error;
    if (!std::filesystem::exists(script, error)) {
        openCoresFolder();
        return;
    }
    // A script in a folder the user can write to is anybody's script: it is shown, never run.
    QDesktopServices::openUrl(QUrl::fromLocalFile(textOf(folder)));
    setBanner(QStringLiteral("Showing Install-Modern-Engines.command in %1; Tolvane does not run scripts.")
                  .arg(textOf(folder)));
}

void ZentarisEngine::openCoresFolder() {
    const std::filesystem::path cores = Paths::zentarisCores();
    std::error_code ignored;
    std::filesystem::create_directories(cores, ignored);
    QDesktopServices::openUrl(QUrl::fromLocalFile(textOf(cores)));
}

}  // namespace tolvane::app::emulation
