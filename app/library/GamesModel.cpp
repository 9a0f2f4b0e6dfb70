/*
 * Turns the Steam game records held by the list base into named roles that a view can read. The
 * base class keeps the records, and this class adds the lookup by app id, the value for each role
 * and the role names. A new role needs an enum value, a case in roleData and a name in roleNames,
 * or views cannot read it by name.
 */
#include "app/library/GamesModel.h"

#include <algorithm>

namespace tolvane::app {

namespace {

template <typename T>
QVariant optionalVariant(const std::optional<T>& value) {
    // An empty optional becomes an invalid QVariant, which QML sees as undefined, so a missing
    // date or folder stays distinct from a zero or an empty text.
    return value ? QVariant::fromValue(*value) : QVariant();
}

}  // namespace

GamesModel::GamesModel(QObject* parent) : RecordListModel(parent) {}

// Scans the records from the front and gives null when no game has the id. The pointer leads into
// the model's own vector, so don't hold it across a setGames call.
const SteamGame* GamesModel::find(std::uint32_t appID) const {
    const std::vector<SteamGame>& games = records();
    const auto found = std::find_if(games.begin(), games.end(), [&](const SteamGame& g) { return g.appID == appID; });
    return found == games.end() ? nullptr : &*found;
}

QVariant GamesModel::roleData(const SteamGame& game, int role) const {
    switch (role) {
    case Qt::DisplayRole:
    case NameRole: return game.name;
    case AppIDRole: return QVariant::fromValue(game.appID);
    case InstallDirRole: return game.installDir;
    case SizeBytesRole: return QVariant::fromValue(game.sizeBytes);
    case InstallStateRole: {
        const std::string_view raw = steam::rawValue(game.installState);
        // The length is passed along because a string_view need not end in a null character.
        return QString::fromLatin1(raw.data(), static_cast<qsizetype>(raw.size()));
    }
    case InstallFolderRole: return optionalVariant(game.installFolderURL);
    case DetectedExecutableRole: return optionalVariant(game.detectedExecutable);
    case SourceEngineRole: return game.sourceEngine;
    case BytesDownloadedRole: return QVariant::fromValue(game.bytesDownloaded);
    case BytesToDownloadRole: return QVariant::fromValue(game.bytesToDownload);
    case LastPlayedAtRole: return optionalVariant(game.lastPlayedAt);
    case PlayableRole: return game.isPlayable();
    case DownloadProgressRole: return optionalVariant(game.downloadProgress());
    default: return {};
    }
}

QHash<int, QByteArray> GamesModel::roleNames() const {
    return {
        {AppIDRole, "appID"},
        {NameRole, "name"},
        {InstallDirRole, "installDir"},
        {SizeBytesRole, "sizeBytes"},
        {InstallStateRole, "installState"},
        {InstallFolderRole, "installFolderURL"},
        {DetectedExecutableRole, "detectedExecutable"},
        {SourceEngineRole, "sourceEngine"},
        {BytesDownloadedRole, "bytesDownloaded"},
        {BytesToDownloadRole, "bytesToDownload"},
        {LastPlayedAtRole, "lastPlayedAt"},
        {PlayableRole, "isPlayable"},
        {DownloadProgressRole, "downloadProgress"},
    };
}

}  // namespace tolvane::app
