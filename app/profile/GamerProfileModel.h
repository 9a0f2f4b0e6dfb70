#pragma once

#include <QObject>
#include <QString>
#include <QUrl>
#include <QVariantList>
#include <QVariantMap>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "core/ledger/GamerLevelStatus.h"

namespace tolvane::app {
class ImportedGamesModel;
class SteamAccountData;
class SteamLibrary;
namespace launch {
class PlaytimeTracker;
}
}  // namespace tolvane::app

namespace tolvane::app::gamer {

class TolvaneProfileManager;

// What the profile reads of the library: the Steam account, the imported games, the Steam games and the tracked
// play time (each announcing its changes), the level as it stands, the tracked minutes in total and of one Steam
// game, a Steam game's title, and Verify & Backup (every save into the vault, then a rescan).
struct GamerProfileSources {
    SteamAccountData& steamAccount;
    ImportedGamesModel& importedGames;
    SteamLibrary& steamLibrary;
    launch::PlaytimeTracker& playtime;
    std::function<ledger::GamerLevelStatus()> levelStatus;
    std::function<std::int64_t()> totalTrackedMinutes;
    std::function<std::int64_t(std::uint32_t appID)> playtimeMinutes;
    std::function<QString(std::uint32_t appID)> steamGameTitle;
    std::function<void()> verifyAndBackup;
};

// The gamer profile sheet's model and the rail badge's level: every figure and text of the sheet, derived afresh
// from the library and the profile manager whenever either publishes a change; whoever builds it tells it of the
// end of each rescan through rescanFinished. Colours are named ("accent", "secondary", "green", "orange", "blue",
// "yellow") and drawn in the theme's colours by the view.
class GamerProfileModel : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString displayName READ displayName NOTIFY changed)
    Q_PROPERTY(bool levelHidden READ levelHidden WRITE setLevelHidden NOTIFY changed)
    // The rail badge's level: {level, totalXP, steamPlayerLevel (a number or null)}.
    Q_PROPERTY(QVariantMap levelStatus READ levelStatus NOTIFY changed)
    // Pills: {text, symbol, tint}.
    Q_PROPERTY(QVariantMap levelBadge READ levelBadge NOTIFY changed)
    Q_PROPERTY(QVariantMap integrityBadge READ integrityBadge NOTIFY changed)
    // The emblem's number; empty while the level is hidden.
    Q_PROPERTY(QString emblemNumber READ emblemNumber NOTIFY changed)
    Q_PROPERTY(double levelFraction READ levelFraction NOTIFY changed)
    Q_PROPERTY(QString pointsText READ pointsText NOTIFY changed)
    Q_PROPERTY(QString achievementsText READ achievementsText NOTIFY changed)
    Q_PROPERTY(QString playedText READ playedText NOTIFY changed)
    // The four summary tiles: {label, value, sub, symbol, tint}.
    Q_PROPERTY(QVariantList tiles READ tiles NOTIFY changed)
    // Rejected ledger lines, or a ledger that could not be verified for want of its key.
    Q_PROPERTY(bool integrityWarning READ integrityWarning NOTIFY changed)
    Q_PROPERTY(QString sealedText READ sealedText NOTIFY changed)
    Q_PROPERTY(QString vaultPath READ vaultPath NOTIFY changed)
    // Where the folder chooser opens.
    Q_PROPERTY(QUrl vaultUrl READ vaultUrl NOTIFY changed)
    Q_PROPERTY(bool isSyncingVault READ isSyncingVault NOTIFY changed)
    // Rows of the local games card and of the Steam games card: {id, title, countText, percentText, percentTint,
    // fraction, barTint, detail}.
    Q_PROPERTY(QVariantList localGames READ localGames NOTIFY changed)
    Q_PROPERTY(QVariantList steamGames READ steamGames NOTIFY changed)
    Q_PROPERTY(QString steamSummary READ steamSummary NOTIFY changed)
    // The sheet's fixed texts, worded for this machine.
    Q_PROPERTY(QString pointsInfoTitle READ pointsInfoTitle CONSTANT)
    Q_PROPERTY(QString pointsInfoMessage READ pointsInfoMessage CONSTANT)
    Q_PROPERTY(QString vaultInfoTitle READ vaultInfoTitle CONSTANT)
    Q_PROPERTY(QString vaultInfoMessage READ vaultInfoMessage CONSTANT)
    Q_PROPERTY(QString localInfoTitle READ localInfoTitle CONSTANT)
    Q_PROPERTY(QString localInfoMessage READ localInfoMessage CONSTANT)
    Q_PROPERTY(QString steamInfoTitle READ steamInfoTitle CONSTANT)
    Q_PROPERTY(QString steamInfoMessage READ steamInfoMessage CONSTANT)

public:
    // The account's full name when the player set no name and no Steam account is signed in; the password
    // database's when absent.
    using FullUserName = std::function<std::optional<std::string>()>;
    // Shows a folder in the file manager; the desktop's when absent.
    using OpenFolder = std::function<void(const QUrl&)>;

    GamerProfileModel(GamerProfileSources sources, TolvaneProfileManager& manager, FullUserName fullUserName = {},
                      OpenFolder openFolder = {}, QObject* parent = nullptr);

    QString displayName() const;
    bool levelHidden() const;
    void setLevelHidden(bool hidden);
    QVariantMap levelStatus() const;
    QVariantMap levelBadge() const;
    QVariantMap integrityBadge() const;
    QString emblemNumber() const;
    double levelFraction() const;
    QString pointsText() const;
    QString achievementsText() const;
    QString playedText() const;
    QVariantList tiles() const;
    bool integrityWarning() const;
    QString sealedText() const;
    QString vaultPath() const;
    QUrl vaultUrl() const { return QUrl::fromLocalFile(vaultPath()); }
    bool isSyncingVault() const;
    QVariantList localGames() const;
    QVariantList steamGames() const;
    QString steamSummary() const;

    static QString pointsInfoTitle();
    static QString pointsInfoMessage();
    static QString vaultInfoTitle();
    static QString vaultInfoMessage();
    static QString localInfoTitle();
    static QString localInfoMessage();
    static QString steamInfoTitle();
    static QString steamInfoMessage();

    // "Verify & Backup": backs the imported games' saves up into the vault and starts a rescan that is not the
    // user's own; `rescanFinished` follows when a rescan ends.
    Q_INVOKABLE void verifyAndBackup();
    // Makes the vault folders and shows the vault in the file manager; a failure says nothing.
    Q_INVOKABLE void openVault();
    // "Change Folder…": moves the vault to the folder the player chose.
    Q_INVOKABLE void chooseVaultFolder(const QUrl& folder);
    // The folder chooser's new folder: makes the folder `name` inside `parent` and gives its address; an empty one
    // when the name is not a single folder name, the folder exists already or it could not be made.
    Q_INVOKABLE QUrl makeFolder(const QUrl& parent, const QString& name);

signals:
    void changed();
    void rescanFinished();

private:
    const ledger::GamerLevelStatus& status() const;
    void invalidate();

    GamerProfileSources sources_;
    TolvaneProfileManager& manager_;
    FullUserName fullUserName_;
    OpenFolder openFolder_;
    mutable std::optional<ledger::GamerLevelStatus> status_;
};

}  // namespace tolvane::app::gamer
