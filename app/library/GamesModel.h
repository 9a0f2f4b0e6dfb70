/*
 * Declares the list model of Steam games, whose records arrive as a whole through setGames and are
 * read back by role or by app id.
 */
#pragma once

#include <vector>

#include "app/library/SteamGame.h"
#include "app/modelbase/RecordListModel.h"

namespace tolvane::app {

// The store's Steam games as a list model for the views.
class GamesModel : public RecordListModel<SteamGame> {
    Q_OBJECT

public:
    enum Role {
        // These run from UserRole + 1 to + 13. LibraryModel numbers its own Steam roles from
        // UserRole + 100 and LibraryList looks those up first, so the two ranges must not meet.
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

    const std::vector<SteamGame>& games() const { return records(); }
    // Returns whether the list changed.
    bool setGames(std::vector<SteamGame> games) { return setRecords(std::move(games)); }
    const SteamGame* find(std::uint32_t appID) const;

    QHash<int, QByteArray> roleNames() const override;

protected:
    QVariant roleData(const SteamGame& game, int role) const override;
};

}  // namespace tolvane::app
