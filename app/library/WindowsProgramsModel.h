#pragma once

#include "app/bottlescan/WindowsProgram.h"
#include "app/modelbase/RecordListModel.h"

namespace tolvane::app {

// The Windows programs found in the bottles, in the store's order, as a list model for the views.
class WindowsProgramsModel : public RecordListModel<WindowsProgram> {
    Q_OBJECT

public:
    enum Role {
        IDRole = Qt::UserRole + 1,
        NameRole,
        FolderRole,
        PathRole,
        EngineLabelRole,
        ContainingFolderRole,
        ArtKeyRole,
    };

    using RecordListModel::RecordListModel;

    QHash<int, QByteArray> roleNames() const override;

protected:
    QVariant roleData(const WindowsProgram& program, int role) const override;
};

}  // namespace tolvane::app
