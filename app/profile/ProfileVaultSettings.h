#pragma once

#include <QObject>
#include <QString>

#include <functional>

#include "app/profile/ProfileSettingsTexts.h"
#include "core/ledger/GamerLevelStatus.h"

namespace tolvane::app::gamer {

class GamerProfileModel;
class TolvaneProfileManager;

// What the profile page reads and asks for beyond the manager: the player's level as it stands now, a backup of
// every game's saves into the vault, and the gamer profile shown in the main window.
struct ProfileVaultActions {
    std::function<ledger::GamerLevelStatus()> levelStatus;
    std::function<void()> backupAllSaves;
    std::function<void()> showGamerProfile;
};

// The settings window's profile page: the profile manager whose preferences its controls edit, the gamer profile
// that moves the vault to a chosen folder, whether a vault folder of the player's own is set, and the level and
// ledger status lines, made again whenever the profile or the manager publishes a change. GUI thread.
class ProfileVaultSettings : public QObject {
    Q_OBJECT
    Q_MOC_INCLUDE("app/profile/TolvaneProfileManager.h")
    Q_MOC_INCLUDE("app/profile/GamerProfileModel.h")
    Q_PROPERTY(tolvane::app::gamer::TolvaneProfileManager* manager READ manager CONSTANT)
    Q_PROPERTY(tolvane::app::gamer::GamerProfileModel* gamerProfile READ gamerProfile CONSTANT)
    Q_PROPERTY(bool hasCustomVaultFolder READ hasCustomVaultFolder NOTIFY changed)
    Q_PROPERTY(QString levelLine READ levelLine NOTIFY changed)
    Q_PROPERTY(QString ledgerLine READ ledgerLine NOTIFY changed)
    // "green" or "orange".
    Q_PROPERTY(QString ledgerTint READ ledgerTint NOTIFY changed)

public:
    ProfileVaultSettings(TolvaneProfileManager& manager, GamerProfileModel* gamerProfile, ProfileVaultActions actions,
                         QObject* parent = nullptr);

    TolvaneProfileManager* manager() { return &manager_; }
    GamerProfileModel* gamerProfile() { return gamerProfile_; }
    bool hasCustomVaultFolder() const;
    QString levelLine() const { return levelLine_; }
    QString ledgerLine() const { return QString::fromStdString(ledgerLine_.text); }
    QString ledgerTint() const { return QString::fromStdString(ledgerLine_.tint); }

    // Moves the vault back to the default folder (the profile's model moves it to a chosen one).
    Q_INVOKABLE void resetVaultFolderToDefault();
    Q_INVOKABLE void backupAllSavesNow();
    Q_INVOKABLE void showGamerProfile();

signals:
    void changed();

private:
    void update();

    TolvaneProfileManager& manager_;
    GamerProfileModel* gamerProfile_;
    ProfileVaultActions actions_;
    QString levelLine_;
    LedgerLine ledgerLine_;
};

}  // namespace tolvane::app::gamer
