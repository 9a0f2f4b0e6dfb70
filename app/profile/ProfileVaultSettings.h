#pragma once

#include <QObject>
#include <QString>

#include "app/profile/ProfileSettingsTexts.h"

namespace tolvane::app {
class TolvaneStore;
}

namespace tolvane::app::gamer {

class TolvaneProfileManager;

// The settings window's profile page: the profile manager whose preferences its controls edit, whether a vault
// folder of the player's own is set, and the level and ledger status lines, made again whenever the store or the
// manager publishes a change. GUI thread.
class ProfileVaultSettings : public QObject {
    Q_OBJECT
    Q_MOC_INCLUDE("app/profile/TolvaneProfileManager.h")
    Q_PROPERTY(tolvane::app::gamer::TolvaneProfileManager* manager READ manager CONSTANT)
    Q_PROPERTY(bool hasCustomVaultFolder READ hasCustomVaultFolder NOTIFY changed)
    Q_PROPERTY(QString levelLine READ levelLine NOTIFY changed)
    Q_PROPERTY(QString ledgerLine READ ledgerLine NOTIFY changed)
    // "green" or "orange".
    Q_PROPERTY(QString ledgerTint READ ledgerTint NOTIFY changed)

public:
    ProfileVaultSettings(TolvaneStore& store, TolvaneProfileManager& manager, QObject* parent = nullptr);

    TolvaneProfileManager* manager() { return &manager_; }
    bool hasCustomVaultFolder() const;
    QString levelLine() const { return levelLine_; }
    QString ledgerLine() const { return QString::fromStdString(ledgerLine_.text); }
    QString ledgerTint() const { return QString::fromStdString(ledgerLine_.tint); }

    // Moves the vault back to the default folder (the profile's model moves it to a chosen one).
    Q_INVOKABLE void resetVaultFolderToDefault();

signals:
    void changed();

private:
    void update();

    TolvaneStore& store_;
    TolvaneProfileManager& manager_;
    QString levelLine_;
    LedgerLine ledgerLine_;
};

}  // namespace tolvane::app::gamer
