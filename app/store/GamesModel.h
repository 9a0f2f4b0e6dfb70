#pragma once

#include <QAbstractListModel>

#include <optional>
#include <vector>

#include "app/store/SteamGame.h"

namespace tolvane::app {

// The store's Steam games as a list model for the views. Replacing the list with an equal one changes
// nothing; otherwise the views are told about the rows that changed.
class GamesModel : public QAbstractListModel {
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        AppIDRole = Qt::UserRole + 1,
        NameRole,
        InstallDirRole,
        SizeBytesRole,
        InstallStateRole,
        InstallFolderRole,
        DetectedExecutableRole,
        SourceEngineRole,
        BytesDownloadedRole,
        BytesToDownloadRole,
        LastPlayedAtRole,
        PlayableRole,
        DownloadProgressRole,
    };

    explicit GamesModel(QObject* parent = nullptr);

    const std::vector<SteamGame>& games() const { return games_; }
    // Returns whether the list changed.
    bool setGames(std::vector<SteamGame> games);
    const SteamGame* find(std::uint32_t appID) const;
    int count() const { return static_cast<int>(games_.size()); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    std::vector<SteamGame> games_;
};

}  // namespace tolvane::app
