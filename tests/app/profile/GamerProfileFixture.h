/*
 * Builds a whole store over a profile manager; makeStore() has to be called before model(), which
 * reaches through the store.
 */
#pragma once

#include <QSignalSpy>

#include <filesystem>
#include <memory>

#include "app/profile/GamerProfileModel.h"
#include "app/profile/TolvaneProfileManager.h"
#include "tests/app/library/LibraryFixture.h"
#include "tests/app/profile/ProfileRecords.h"
#include "tests/app/profile/ProfileVault.h"

namespace tolvane::app::gamer::testing {

// A store with a profile manager over a temporary vault and a fake keyring.
class GamerProfileTest : public app::testing::LibraryFixture, public ProfileVault {
protected:
    // Bases are built in the order listed, so the library's fixture is complete when the vault
    // gets its path.
    GamerProfileTest() : ProfileVault(folder.path()) {}

    TolvaneStore& makeStore() {
        StoreSources given = sources();
        given.profileManager = &makeManager();
        store = std::make_unique<TolvaneStore>(given);
        return *store;
    }
    GamerProfileModel& model() { return *store->gamerProfile(); }

    std::unique_ptr<TolvaneStore> store;
};

}  // namespace tolvane::app::gamer::testing
