/*
 * Translates imported games into the values a Qt view asks for by role. roleData converts one
 * field per request, and roleNames gives each role the name a QML delegate uses for it. A new role
 * needs an entry in both, or views get either no value or no name.
 */
#include "app/import/ImportedGamesModel.h"

#include <QDateTime>

#include <chrono>

namespace tolvane::app {

namespace {

// Copies the UTF-8 bytes by explicit length, since a string_view need not end in a null character.
QString text(std::string_view value) { return QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size())); }

// An absent value becomes an invalid QVariant, which QML sees as undefined, while an empty string
// stays a string.
QVariant optionalText(const std::optional<std::string>& value) { return value ? QVariant(text(*value)) : QVariant(); }

}  // namespace

ImportedGamesModel::ImportedGamesModel(QObject* parent) : RecordListModel(parent) {}

QVariant ImportedGamesModel::roleData(const importer::ImportedGame& game, int role) const {
    switch (role) {
    // Views that ask only for the standard display text get the title.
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
        // QDateTime counts in milliseconds, so anything finer in the time point is cut off. The
        // result is in UTC; showing local time is left to the view.
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(game.addedAt.time_since_epoch());
        return QDateTime::fromMSecsSinceEpoch(ms.count(), Qt::UTC);
    }
    case ConsoleSystemIDRole: return optionalText(game.consoleSystemID);
    case ConsoleSystemNameRole: return optionalText(game.consoleSystemName);
    case ConsoleGameIDRole: return optionalText(game.consoleGameID);
    case PlayableRole: return game.isPlayableGame();
    case BadgeRole: return text(game.formattedBadgeExtension());
    // Roles not handled above, such as Qt's decoration or tooltip roles, get an invalid QVariant.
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
