/*
 * Runs the console folder scan from choosing the folders to the texts around it. Each folder goes
 * through the library's scanner, its JSON answer is decoded, and the finds are merged in a map
 * keyed by boot file before being sorted for display. The library is called synchronously, so
 * `scanConsoleFolders` returns only when the last folder is done.
 */
#include "app/emulation/ConsoleFolderScan.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <map>

#include "app/paths/Paths.h"

namespace tolvane::app::emulation {
namespace {

constexpr std::uint32_t kDepthLimit = 4;
constexpr std::uint32_t kItemLimit = 256;

QString standardFolder(QStandardPaths::StandardLocation location) { return QStandardPaths::writableLocation(location); }

}  // namespace

QStringList defaultScanFolders() {
    const QStringList candidates{standardFolder(QStandardPaths::DownloadLocation),
                                 standardFolder(QStandardPaths::DocumentsLocation),
                                 QString::fromStdString((Paths::support() / "ExtractedGames").string())};
    QStringList existing;
    for (const QString& folder : candidates) {
        // `writableLocation` gives an empty string when it can't determine the place.
        if (!folder.isEmpty() && QFileInfo(folder).isDir()) existing.append(folder);
    }
    return existing;
}

std::vector<ZentScannedConsoleItem> scanConsoleFolders(const ZentarisLibrary& lib, const QStringList& folders,
                                                       const QCollator& titleCollator) {
    std::map<std::string, ZentScannedConsoleItem> byBootEntry;
    for (const QString& folder : folders) {
        const std::string root = QFile::encodeName(folder).toStdString();
        const auto text = lib.takeText(lib.scan_folder_json(root.c_str(), kDepthLimit, kItemLimit));
        // When the library hands back no text, an empty JSON object is decoded in its place.
        auto scan = decodeScanResultPayload(text ? *text : std::string("{}"));
        if (!scan) continue;
        for (ZentScannedConsoleItem& item : scan->items) {
            // The key is copied out first because the item it belongs to is moved in the same call
            // below.
            const std::string key = item.boot_entry_path;
            // Replaces an earlier find, as happens when one chosen folder lies inside another.
            byBootEntry.insert_or_assign(key, std::move(item));
        }
    }
    std::vector<ZentScannedConsoleItem> games;
    games.reserve(byBootEntry.size());
    // The map yields the games by boot path, and the stable sort keeps that order for games equal
    // in family, system and title, so ties don't depend on the order of the folders.
    for (auto& [key, item] : byBootEntry) games.push_back(std::move(item));
    orderScannedGames(games, titleCollator);
    return games;
}

void orderScannedGames(std::vector<ZentScannedConsoleItem>& games, const QCollator& titleCollator) {
    // std::string compares bytes as unsigned, and UTF-8 byte order is code point order.
    std::stable_sort(
        games.begin(), games.end(), [&titleCollator](const ZentScannedConsoleItem& a, const ZentScannedConsoleItem& b) {
            // Each key decides only when the ones before it are equal.
            if (const int family = a.family.compare(b.family); family != 0) return family < 0;
            if (const int system = a.system_name.compare(b.system_name); system != 0) return system < 0;
            return titleCollator.compare(QString::fromStdString(a.title), QString::fromStdString(b.title)) < 0;
        });
}

QCollator scanTitleCollator(const QLocale& locale) {
    QCollator collator(locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

QString scanningBanner(qsizetype folderCount) {
    return QStringLiteral("Scanning %1 folder%2 with Built-In console parser…")
        .arg(folderCount)
        .arg(folderCount == 1 ? QString() : QStringLiteral("s"));
}

QString scanSummary(std::size_t gameCount, const QStringList& folders) {
    QStringList names;
    // `cleanPath` drops a trailing slash, after which `fileName` would be empty: "/games/ps2/"
    // gives "ps2".
    for (const QString& folder : folders) names.append(QFileInfo(QDir::cleanPath(folder)).fileName());
    const QString joined = names.join(QStringLiteral(", "));
    if (gameCount == 0) {
        return QStringLiteral("No console ISOs, ROMs, or PS1–PS5/Wii U/Xbox loaders found in %1.").arg(joined);
    }
    // The plural ending and the folder names go in through one `arg` call, after the number, so a
    // folder name that itself holds "%1" or "%3" is left as it is.
    return QStringLiteral("Found %1 console game%2 across %3.")
        .arg(static_cast<qulonglong>(gameCount))
        .arg(gameCount == 1 ? QString() : QStringLiteral("s"), joined);
}

}  // namespace tolvane::app::emulation
