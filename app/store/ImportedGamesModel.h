#pragma once

#include <QAbstractListModel>

#include <vector>

#include "app/import/ImportedGame.h"

namespace tolvane::app {

// The imported games in display order as a list model for the views. Replacing the list with an equal one
// changes nothing; otherwise the views are told about the rows that changed.
class ImportedGamesModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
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

    const std::vector<importer::ImportedGame>& games() const { return games_; }
    // Returns whether the list changed.
    bool setGames(std::vector<importer::ImportedGame> games);
    int count() const { return static_cast<int>(games_.size()); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    std::vector<importer::ImportedGame> games_;
};

}  // namespace tolvane::app
