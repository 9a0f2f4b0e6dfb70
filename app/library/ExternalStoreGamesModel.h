#pragma once

#include "app/modelbase/RecordListModel.h"
#include "core/stores/ExternalStoreGame.h"

namespace tolvane::app {

// The games of the other PC stores, in the store's order, as a list model for the views.
class ExternalStoreGamesModel : public RecordListModel<stores::ExternalStoreGame> {
    Q_OBJECT

public:
    enum Role {
        IDRole = Qt::UserRole + 1,
        TitleRole,
        StoreNameRole,
        InstallPathRole,
        ExecutablePathRole,
        BottleNameRole,
        // The file the cover and the art key stand for: the executable when known, else the install folder.
        ArtPathRole,
        ArtKeyRole,
    };

    using RecordListModel::RecordListModel;

    QHash<int, QByteArray> roleNames() const override;

protected:
    QVariant roleData(const stores::ExternalStoreGame& game, int role) const override;
};

}  // namespace tolvane::app
