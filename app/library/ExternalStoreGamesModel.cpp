#include "app/library/ExternalStoreGamesModel.h"

#include "app/artwork/ArtKeys.h"
#include "app/library/LibraryRules.h"

namespace tolvane::app {

namespace {

QString text(std::string_view value) { return QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size())); }

QVariant optionalText(const std::optional<std::string>& value) { return value ? QVariant(text(*value)) : QVariant(); }

QString artPath(const stores::ExternalStoreGame& game) { return text(game.executablePath.value_or(game.installPath)); }

}  // namespace

QVariant ExternalStoreGamesModel::roleData(const stores::ExternalStoreGame& game, int role) const {
    switch (role) {
    case Qt::DisplayRole:
    case TitleRole: return text(game.title);
    case IDRole: return text(game.id);
    case StoreNameRole: return text(stores::displayName(game.store));
    case InstallPathRole: return text(game.installPath);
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
