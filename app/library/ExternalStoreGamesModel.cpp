/*
 * Serves the games of the other stores to the views, one role per value. The art path and the art
 * key are derived from the game rather than stored in it, and both go through the same helper, so
 * the key belongs to the very path the row reports.
 */
#include "app/library/ExternalStoreGamesModel.h"

#include "app/artwork/ArtKeys.h"
#include "app/library/LibraryRules.h"
#include "app/text/QtText.h"

namespace tolvane::app {

namespace {

// An absent value becomes an invalid variant, which stays distinct from an empty string.
QVariant optionalText(const std::optional<std::string>& value) { return value ? QVariant(qtText(*value)) : QVariant(); }

QString artPath(const stores::ExternalStoreGame& game) {
    // The install folder steps in only when the executable path is absent; a present but empty one
    // is kept.
    return qtText(game.executablePath.value_or(game.installPath));
}

}  // namespace

QVariant ExternalStoreGamesModel::roleData(const stores::ExternalStoreGame& game, int role) const {
    switch (role) {
    case Qt::DisplayRole:
    case TitleRole: return qtText(game.title);
    case IDRole: return qtText(game.id);
    case StoreNameRole: return qtText(stores::displayName(game.store));
    case InstallPathRole: return qtText(game.installPath);
    case ExecutablePathRole: return optionalText(game.executablePath);
    case BottleNameRole: return optionalText(game.bottleName);
    case ArtPathRole: return artPath(game);
    case ArtKeyRole: return artwork::localArtKey(artPath(game));
    default: return {};
    }
}

QHash<int, QByteArray> ExternalStoreGamesModel::roleNames() const {
    return {
        {IDRole, "id"},
        {TitleRole, "title"},
        {StoreNameRole, "storeName"},
        {InstallPathRole, "installPath"},
        {ExecutablePathRole, "executablePath"},
        {BottleNameRole, "bottleName"},
        {ArtPathRole, "artPath"},
        {ArtKeyRole, "artKey"},
    };
}

}  // namespace tolvane::app
