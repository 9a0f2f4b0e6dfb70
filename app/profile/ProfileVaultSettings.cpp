#include "app/profile/ProfileVaultSettings.h"

#include "app/profile/GamerProfileModel.h"
#include "app/profile/TolvaneProfileManager.h"
#include "app/store/TolvaneStore.h"

namespace tolvane::app::gamer {

ProfileVaultSettings::ProfileVaultSettings(TolvaneStore& store, TolvaneProfileManager& manager, QObject* parent)
    : QObject(parent), store_(store), manager_(manager) {
    // The profile's model follows every change of the store and the manager that moves the level; the note tells
    // when the ledger's key could not be read.
    if (store_.gamerProfile() != nullptr) {
        connect(store_.gamerProfile(), &GamerProfileModel::changed, this, &ProfileVaultSettings::update);
    }
    for (const auto signal :
         {&TolvaneProfileManager::hideProfileLevelChanged, &TolvaneProfileManager::ledgerChanged,
          &TolvaneProfileManager::vaultRootChanged, &TolvaneProfileManager::lastVaultSyncNoteChanged,
          &TolvaneProfileManager::ledgerKeyChanged}) {
        connect(&manager_, signal, this, &ProfileVaultSettings::update);
    }
    update();
}

bool ProfileVaultSettings::hasCustomVaultFolder() const { return manager_.customVaultPath().has_value(); }

void ProfileVaultSettings::resetVaultFolderToDefault() { manager_.resetVaultFolderToDefault(); }

void ProfileVaultSettings::update() {
    const ledger::GamerLevelStatus status = store_.gamerLevelStatus();
    std::optional<std::string> keyNote;
    if (manager_.ledgerKeyProblem() != TolvaneProfileManager::LedgerKeyProblem::None) {
        keyNote = manager_.ledgerKeyUnavailableNote().toStdString();
    }
    levelLine_ = QString::fromStdString(profileLevelLine(status, manager_.hideProfileLevel()));
    ledgerLine_ = profileLedgerLine(status, keyNote);
    emit changed();
}

}  // namespace tolvane::app::gamer
