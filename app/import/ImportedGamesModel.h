/*
 * Presents the imported games to Qt views, leaving storage and change handling to the record list
 * base, which setGames feeds and games reads. This class adds only the roles and the value of
 * each.
 */
#pragma once

#include <vector>

#include "app/import/ImportedGame.h"
#include "app/modelbase/RecordListModel.h"

namespace tolvane::app {

// The imported games in display order as a list model for the views.
class ImportedGamesModel : public RecordListModel<importer::ImportedGame> {
    Q_OBJECT

public:
    // Starts above Qt::UserRole because the values below it belong to Qt's own roles.
    enum Role {
        IDRole = Qt::UserRole + 1,
        TitleRole,
        KindRole,
        SourceExtensionRole,
        TargetPathRole,
        WorkingDirectoryRole,
        SourceImagePathRole,
        MountPointRole,
        NotesRole,
        AddedAtRole,
        ConsoleSystemIDRole,
        ConsoleSystemNameRole,
        ConsoleGameIDRole,
        PlayableRole,
        BadgeRole,
    };

    explicit ImportedGamesModel(QObject* parent = nullptr);

    // Hands out a reference, not a copy: take a copy to keep the list beyond a later setGames.
    const std::vector<importer::ImportedGame>& games() const { return records(); }
    // Returns whether the list changed.
    bool setGames(std::vector<importer::ImportedGame> games) { return setRecords(std::move(games)); }

    QHash<int, QByteArray> roleNames() const override;

protected:
    QVariant roleData(const importer::ImportedGame& game, int role) const override;
};

}  // namespace tolvane::app
