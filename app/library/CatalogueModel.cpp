#include "app/library/CatalogueModel.h"

#include "app/library/LibraryRules.h"
#include "core/catalogue/GameCatalog.h"
#include "core/text/PlatformWording.h"

namespace tolvane::app {

namespace {

QString text(std::string_view value) { return QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size())); }

}  // namespace

QString statusLabelText(catalogue::CompatibilityStatus status) {
    return text(text::platformWordingOfFixedText(catalogue::badgeLabel(status)));
}

CatalogueModel::CatalogueModel(QObject* parent) : RecordListModel(parent) { setRecords(catalogue::definitions()); }

QVariant CatalogueModel::roleData(const catalogue::GameDefinition& definition, int role) const {
    switch (role) {
    case Qt::DisplayRole:
    case TitleRole: return text(definition.title);
    case AppIDRole: return QVariant::fromValue(definition.appID);
    case EngineNameRole: return text(definition.engineName);
    case GraphicsAPIRole: return text(definition.graphicsAPI);
    case MinRamGiBRole: return QVariant::fromValue(static_cast<qint64>(definition.minRamGiB));
    case RecommendedNoteRole: return text(text::platformWording(definition.recommendedNote));
    case StatusLabelRole: return statusLabelText(definition.status);
    case StatusTintRole: return text(library::statusTint(definition.status));
    case SubtitleRole:
        return text(definition.engineName) + QStringLiteral(" \u00B7 ") + text(definition.graphicsAPI) +
               QStringLiteral(" \u00B7 ") + QString::number(definition.minRamGiB) + QStringLiteral(" GB+");
    case TunableRole: return library::isTunable(definition);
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
