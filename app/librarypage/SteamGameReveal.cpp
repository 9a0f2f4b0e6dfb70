/*
 * Shows a game's install folder or settings file through the reveal callback. Where no folder or
 * file can be shown, a banner naming the game takes its place, except that a game without a known
 * settings target gets no response at all.
 */
#include "app/librarypage/SteamGameReveal.h"

#include <QUrl>

#include "app/bottlesteam/SteamFolders.h"

namespace tolvane::app {

void SteamGameReveal::revealGameFolder(const SteamGame& game) const {
    // An unbound reveal callback ends in the same banner as a missing folder; calling an empty
    // std::function would throw.
    if (!game.installFolderURL || !sources_.reveal) {
        sources_.showBanner(QStringLiteral("No local folder found for ") + game.name + QStringLiteral(" yet."));
        return;
    }
    sources_.reveal(game.installFolderURL->toLocalFile().toStdString());
}

void SteamGameReveal::revealGameSettingsFile(const SteamGame& game) const {
    const std::optional<optimize::SettingsTarget> target = sources_.settingsTarget(game.appID);
    if (!target) return;
    if (sources_.reveal && bottlesteam::existsAt(target->settingsURL)) {
        // The file itself comes first; its parent folder serves while the game has not yet written
        // the file.
        sources_.reveal(target->settingsURL);
    } else if (sources_.reveal && bottlesteam::existsAt(target->settingsURL.parent_path())) {
        sources_.reveal(target->settingsURL.parent_path());
    } else {
        sources_.showBanner(QStringLiteral("Launch ") + game.name +
                            QStringLiteral(" once so it creates its settings file."));
    }
}

}  // namespace tolvane::app
