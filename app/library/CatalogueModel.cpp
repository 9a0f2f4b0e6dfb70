/*
 * Serves the built-in game definitions to the views, one row per definition and one role per shown
 * value. The constructor hands the whole table to the record list base; roleData then works out a
 * role's value from the definition it is given. roleNames gives the same roles the names the views
 * bind to, so a new role needs an entry in both.
 */
#include "app/library/CatalogueModel.h"

#include "app/library/LibraryRules.h"
#include "app/text/QtText.h"
#include "core/catalogue/GameCatalog.h"
#include "core/text/PlatformWording.h"

namespace tolvane::app {

QString statusLabelText(const catalogue::GameDefinition& definition) { return qtText(definition.statusBadge()); }

CatalogueModel::CatalogueModel(QObject* parent) : RecordListModel(parent) { setRecords(catalogue::definitions()); }

QVariant CatalogueModel::roleData(const catalogue::GameDefinition& definition, int role) const {
    switch (role) {
    case Qt::DisplayRole:
    case TitleRole: return qtText(definition.title);
    case AppIDRole: return QVariant::fromValue(definition.appID);
    case EngineNameRole: return qtText(definition.engineName);
    case GraphicsAPIRole: return qtText(definition.graphicsAPI);
    // The cast fixes the variant's type to qint64, whatever integer type the definition uses.
    case MinRamGiBRole: return QVariant::fromValue(static_cast<qint64>(definition.minRamGiB));
    case RecommendedNoteRole: return qtText(text::platformWording(definition.recommendedNote));
    case StatusLabelRole: return statusLabelText(definition);
    case StatusTintRole: return qtText(library::statusTint(definition.status));
    // Engine "E", API "A" and 8 GiB give "E · A · 8 GB+".
    case SubtitleRole:
        return qtText(definition.engineName) + QStringLiteral(" \u00B7 ") + qtText(definition.graphicsAPI) +
               QStringLiteral(" \u00B7 ") + QString::number(definition.minRamGiB) + QStringLiteral(" GB+");
    case TunableRole: return library::isTunable(definition);
    // An invalid variant stands for a role without a value.
    default: return {};
    }
}

QHash<int, QByteArray> CatalogueModel::roleNames() const {
    return {
        {AppIDRole, "appID"},
        {TitleRole, "title"},
        {EngineNameRole, "engineName"},
        {GraphicsAPIRole, "graphicsAPI"},
        {MinRamGiBRole, "minRamGiB"},
        {RecommendedNoteRole, "recommendedNote"},
        {StatusLabelRole, "statusLabel"},
        {StatusTintRole, "statusTint"},
        {SubtitleRole, "subtitle"},
        {TunableRole, "isTunable"},
    };
}

}  // namespace tolvane::app
