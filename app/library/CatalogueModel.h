#pragma once

#include "app/modelbase/RecordListModel.h"
#include "core/catalogue/GameDefinition.h"

namespace tolvane::app {

// The built-in game catalogue in table order as a list model for the views.
class CatalogueModel : public RecordListModel<catalogue::GameDefinition> {
    Q_OBJECT

public:
    enum Role {
        AppIDRole = Qt::UserRole + 1,
        TitleRole,
        EngineNameRole,
        GraphicsAPIRole,
        MinRamGiBRole,
        RecommendedNoteRole,
        StatusLabelRole,
        StatusTintRole,
        SubtitleRole,
        TunableRole,
    };

    // Holds the catalogue's definitions.
    explicit CatalogueModel(QObject* parent = nullptr);

    QHash<int, QByteArray> roleNames() const override;

protected:
    QVariant roleData(const catalogue::GameDefinition& definition, int role) const override;
};

// The pill text of a title's status, as the user reads it here.
QString statusLabelText(const catalogue::GameDefinition& definition);

}  // namespace tolvane::app
