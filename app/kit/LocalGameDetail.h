#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantMap>

#include <functional>
#include <optional>

#include "app/import/ImportedGame.h"
#include "core/ledger/LocalProgress.h"

namespace tolvane::app {

class ImportedGamesModel;

namespace gamer {
class TolvaneProfileManager;
}

// The completion and saves vault card of a game's progress: {countText, percentText, percentTint, fraction,
// barTint, vaultBackupPath (empty without a backup), vaultText, achievements ({id, title, symbol (a lock while
// locked), xpText, unlocked, evidenceNote})}.
QVariantMap localProgressCard(const ledger::LocalGameProgressSummary& summary);

// The detail sheet's model for one imported game. The page names the game it inspects by its id; the model looks
// it up in the imported games' list whenever the list changes and derives what the sheet draws: its art key and kind,
// the kit's pictures that load, the tag line, the play-mode pills, the action row and the extracted facts. When
// the game leaves the list the inspection ends (the sheet closes).
class LocalGameDetail : public QObject {
    Q_OBJECT
    // The inspected game's id; empty while none is. Writing an id the list does not hold leaves it empty.
    Q_PROPERTY(QString gameID READ gameID WRITE setGameID NOTIFY gameIDChanged)
    // {revision, id, title, kind, artKey, targetPath, workingDirectory, fallbackSymbol, hasMetadata, heroPath,
    // iconPath, logoPath, posterPath (each empty unless the file loads as a picture), tagLine, pills, actions
    // ({action, title, symbol}), infoRows ({label, value}), progress (the completion and saves vault card; null
    // without a gamer profile)}; empty while no game is inspected.
    Q_PROPERTY(QVariantMap facts READ facts NOTIFY changed)

public:
    // Shows a folder in the file manager; the desktop's when absent.
    using OpenFolder = std::function<void(const QUrl&)>;

    // Without a gamer profile the sheet shows no progress card.
    LocalGameDetail(ImportedGamesModel& importedGames, gamer::TolvaneProfileManager* profile,
                    OpenFolder openFolder = {}, QObject* parent = nullptr);

    QString gameID() const { return gameID_; }
    void setGameID(const QString& id);
    QVariantMap facts() const { return facts_; }

    // The kit's folder of the inspected game; nothing before its kit was built.
    Q_INVOKABLE void openAssetsFolder();
    // The vault folder of the game's backed-up saves, whether or not it still exists; nothing without a backup.
    Q_INVOKABLE void openSaveVault();

signals:
    void gameIDChanged();
    void changed();

private:
    void refresh();
    std::optional<importer::ImportedGame> inspectedGame() const;

    ImportedGamesModel& importedGames_;
    gamer::TolvaneProfileManager* profile_;
    OpenFolder openFolder_;
    QString gameID_;
    QString assetsFolder_;
    QString progressBackupPath_;
    // Counts the derivations, so the sheet reads the kit's picture files again after each.
    int revision_ = 0;
    QVariantMap facts_;
};

}  // namespace tolvane::app
