/*
 * Settles which folders and which tool the application uses, from the preferences, the disk and
 * the build. bottleOfTheGames goes through wineBottlesInPlaceOf, whose empty answer for a
 * CrossOver bottle with a drive_c is what lets that bottle win.
 */
#include "app/whisky/WineBottlesPlaces.h"

#include <QCoreApplication>

#include "app/paths/Paths.h"
#include "app/platform/process/Executable.h"
#include "app/settings/Defaults.h"

namespace tolvane::app::whisky {

std::filesystem::path wineBottlesFolder() {
    const std::optional<QString> configured = Defaults::read(prefs::kWineBottlesFolder);
    // A preference of nothing but spaces counts as unset.
    if (configured && !configured->trimmed().isEmpty()) return configured->trimmed().toStdString();
    return Paths::support() / "Bottles";
}

std::optional<std::string> chosenSteamWineBottle() {
    const std::optional<QString> chosen = Defaults::read(prefs::kSelectedWineBottle);
    // The name is returned as stored, without a look whether such a bottle exists.
    if (!chosen || chosen->isEmpty()) return std::nullopt;
    return chosen->toStdString();
}

std::vector<WineBottle> wineBottlesInPlaceOf(const std::filesystem::path& crossOverBottle) {
    std::error_code error;
    // A failed look at drive_c counts as its absence, so the Wine bottles are then listed.
    if (std::filesystem::is_directory(crossOverBottle / "drive_c", error)) return {};
    return wineBottles(wineBottlesFolder());
}

std::filesystem::path bottleOfTheGames(const std::filesystem::path& crossOverBottle, std::string_view bottleName) {
    for (const WineBottle& bottle : wineBottlesInPlaceOf(crossOverBottle)) {
        if (bottle.name == bottleName) return bottle.folder;
    }
    return crossOverBottle;
}

QString wineInstallCommand() {
#if defined(__APPLE__)
    return {};
#else
    return QStringLiteral("sudo apt install wine");
#endif
}

QString wineBottlesTool() {
    // applicationDirPath needs a QCoreApplication; without one the build tree's path is the
    // answer, returned without a check of the file.
    if (QCoreApplication::instance() != nullptr) {
        const QString beside =
            QCoreApplication::applicationDirPath() + QLatin1Char('/') + QLatin1String(kWineBottlesToolName);
        if (platform::isExecutableFile(beside.toStdString())) return beside;
    }
    return QStringLiteral(TOLVANE_WINE_BOTTLES_BUILD_PATH);
}

}  // namespace tolvane::app::whisky
