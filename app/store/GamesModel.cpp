/*
 * Keeps the games in one vector and serves it to views as a flat list. setGames() compares the new
 * list with the old and picks the smallest announcement: nothing, single changed rows, or a reset
 * when the length differs. Reads go through data(), which turns a role into one value of the row's
 * game.
 */
#include "app/store/GamesModel.h"

#include <algorithm>

namespace tolvane::app {

namespace {

// An empty optional becomes an invalid QVariant, which QML sees as undefined, so a missing value
// stays apart from zero or an empty text.
template <typename T>
QVariant optionalVariant(const std::optional<T>& value) {
    return value ? QVariant::fromValue(*value) : QVariant();
}

}  // namespace

GamesModel::GamesModel(QObject* parent) : QAbstractListModel(parent) {}

bool GamesModel::setGames(std::vector<SteamGame> games) {
    if (games == games_) return false;
    const int before = count();
    if (games.size() == games_.size()) {
        // Same rows: only the changed ones are announced, so delegates keep their state.
        std::vector<SteamGame> old = std::exchange(games_, std::move(games));
        // Rows are compared by position, so two games trading places are announced as two changed
        // rows, not as a move.
        for (std::size_t row = 0; row < games_.size(); ++row) {
            if (games_[row] == old[row]) continue;
            const QModelIndex at = index(static_cast<int>(row));
            emit dataChanged(at, at);
        }
        return true;
    }
    beginResetModel();
    games_ = std::move(games);
    endResetModel();
    // Only a change of length gets this far; going from 3 games to 5 emits it once, after the
    // reset has ended.
    if (count() != before) emit countChanged();
    return true;
}

// The pointer leads into the model's own vector, so it is good until the next setGames() that
// changes the list. Null when no game has the id.
const SteamGame* GamesModel::find(std::uint32_t appID) const {
    const auto found = std::find_if(games_.begin(), games_.end(), [&](const SteamGame& g) { return g.appID == appID; });
    return found == games_.end() ? nullptr : &*found;
}

int GamesModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count(); }

QVariant GamesModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= count()) return {};
    const SteamGame& game = games_[static_cast<std::size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole:
    case NameRole: return game.name;
    case AppIDRole: return QVariant::fromValue(game.appID);
    case InstallDirRole: return game.installDir;
    case SizeBytesRole: return QVariant::fromValue(game.sizeBytes);
    case InstallStateRole: {
        const std::string_view raw = steam::rawValue(game.installState);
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
    // These replace the base class's names, so QML reaches the title as `name`, not as `display`.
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
