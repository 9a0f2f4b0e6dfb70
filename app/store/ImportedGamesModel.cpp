/*
 * Presents the imported games to views row by row, in the order setGames() receives them. A list
 * of the same length is swapped in first and then compared with the old one, so a view that reads
 * back on the signal gets the new values; another length resets the model. data() converts the
 * game's UTF-8 strings, optionals and time stamp to Qt types on each read.
 */
#include "app/store/ImportedGamesModel.h"

#include <QDateTime>

#include <chrono>
#include <utility>

namespace tolvane::app {

namespace {

// The length is passed along because a string_view need not end in a null character.
QString text(std::string_view value) {
    return QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size()));
}

// A value that is present but empty gives an empty string, while an absent one gives an invalid
// QVariant.
QVariant optionalText(const std::optional<std::string>& value) { return value ? QVariant(text(*value)) : QVariant(); }

}  // namespace

ImportedGamesModel::ImportedGamesModel(QObject* parent) : QAbstractListModel(parent) {}

bool ImportedGamesModel::setGames(std::vector<importer::ImportedGame> games) {
    if (games == games_) return false;
    // Taken before the list is replaced, since count() reads the vector itself.
    const int before = count();
    if (games.size() == games_.size()) {
        // Same rows: only the changed ones are announced, so delegates keep their state.
        std::vector<importer::ImportedGame> old = std::exchange(games_, std::move(games));
        for (std::size_t row = 0; row < games_.size(); ++row) {
            // With 4 games of which the third was edited, rows 0, 1 and 3 are skipped and row 2
            // alone is announced.
            if (games_[row] == old[row]) continue;
            const QModelIndex at = index(static_cast<int>(row));
            emit dataChanged(at, at);
        }
        return true;
    }
    beginResetModel();
    games_ = std::move(games);
    endResetModel();
    if (count() != before) emit countChanged();
    return true;
}

int ImportedGamesModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : count(); }

QVariant ImportedGamesModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= count()) return {};
    const importer::ImportedGame& game = games_[static_cast<std::size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole:
    case TitleRole: return text(game.title);
    case IDRole: return text(game.id.text());
    case KindRole: return text(importer::rawValue(game.kind));
    case SourceExtensionRole: return text(game.sourceExtension);
    case TargetPathRole: return text(game.targetPath);
    case WorkingDirectoryRole: return optionalText(game.workingDirectory);
    case SourceImagePathRole: return optionalText(game.sourceImagePath);
    case MountPointRole: return optionalText(game.mountPoint);
    case NotesRole: return text(game.notes);
    case AddedAtRole: {
        // Fractions of a millisecond are cut off: 1500.9 ms becomes 1500. The date carries UTC, so
        // showing local time is up to the view.
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(game.addedAt.time_since_epoch());
        return QDateTime::fromMSecsSinceEpoch(ms.count(), Qt::UTC);
    }
    case ConsoleSystemIDRole: return optionalText(game.consoleSystemID);
    case ConsoleSystemNameRole: return optionalText(game.consoleSystemName);
    case ConsoleGameIDRole: return optionalText(game.consoleGameID);
    case PlayableRole: return game.isPlayableGame();
    case BadgeRole: return text(game.formattedBadgeExtension());
    default: return {};
    }
}

QHash<int, QByteArray> ImportedGamesModel::roleNames() const {
    return {
        {IDRole, "id"},
        {TitleRole, "title"},
        {KindRole, "kind"},
        {SourceExtensionRole, "sourceExtension"},
        {TargetPathRole, "targetPath"},
        {WorkingDirectoryRole, "workingDirectory"},
        {SourceImagePathRole, "sourceImagePath"},
        {MountPointRole, "mountPoint"},
        {NotesRole, "notes"},
        {AddedAtRole, "addedAt"},
        {ConsoleSystemIDRole, "consoleSystemID"},
        {ConsoleSystemNameRole, "consoleSystemName"},
        {ConsoleGameIDRole, "consoleGameID"},
        {PlayableRole, "isPlayableGame"},
        {BadgeRole, "formattedBadgeExtension"},
    };
}

}  // namespace tolvane::app
