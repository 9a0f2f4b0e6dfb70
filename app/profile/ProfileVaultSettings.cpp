/*
 * Keeps the profile page's level and ledger lines ready as stored texts. The constructor fills
 * them once, and signals from the profile model and the manager rebuild both through update(). The
 * buttons' actions go to the manager or to the callbacks supplied at construction.
 */
#include "app/profile/ProfileVaultSettings.h"

#include "app/profile/GamerProfileModel.h"
#include "app/profile/TolvaneProfileManager.h"

namespace tolvane::app::gamer {

ProfileVaultSettings::ProfileVaultSettings(TolvaneProfileManager& manager, GamerProfileModel* gamerProfile,
                                           ProfileVaultActions actions, QObject* parent)
    : QObject(parent), manager_(manager), gamerProfile_(gamerProfile), actions_(std::move(actions)) {
    // The profile's model follows every change of the library and the manager that moves the level; the note tells
    // when the ledger's key could not be read.
    if (gamerProfile_ != nullptr) {
        // The profile model is optional; without it, only the manager's signals below refresh the
        // lines.
        connect(gamerProfile_, &GamerProfileModel::changed, this, &ProfileVaultSettings::update);
    }
    for (const auto signal :
         {&TolvaneProfileManager::hideProfileLevelChanged, &TolvaneProfileManager::ledgerChanged,
          &TolvaneProfileManager::vaultRootChanged, &TolvaneProfileManager::lastVaultSyncNoteChanged,
          &TolvaneProfileManager::ledgerKeyChanged}) {
        connect(&manager_, signal, this, &ProfileVaultSettings::update);
    }
    // Fills the lines before the first read, so the levelStatus callback must already work during
    // construction.
    update();
}

bool ProfileVaultSettings::hasCustomVaultFolder() const { return manager_.customVaultPath().has_value(); }

void ProfileVaultSettings::resetVaultFolderToDefault() { manager_.resetVaultFolderToDefault(); }

void ProfileVaultSettings::backupAllSavesNow() { actions_.backupAllSaves(); }

void ProfileVaultSettings::showGamerProfile() { actions_.showGamerProfile(); }

void ProfileVaultSettings::update() {
    const ledger::GamerLevelStatus status = actions_.levelStatus();
    // Left empty while the key is fine, which lets profileLedgerLine() go on to the rejected or
    // sealed wording.
    std::optional<std::string> keyNote;
    if (manager_.ledgerKeyProblem() != TolvaneProfileManager::LedgerKeyProblem::None) {
        keyNote = manager_.ledgerKeyUnavailableNote().toStdString();
    }
    levelLine_ = QString::fromStdString(profileLevelLine(status, manager_.hideProfileLevel()));
    ledgerLine_ = profileLedgerLine(status, keyNote);
    // Emitted after both lines are stored, so a listener reads a matching pair.
    emit changed();
}

}  // namespace tolvane::app::gamer
