#pragma once

#include <QSignalSpy>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/profile/GamerProfileModel.h"
#include "app/profile/TolvaneProfileManager.h"
#include "tests/app/library/LibraryFixture.h"
#include "tests/app/profile/FakeSecretStore.h"
#include "tests/app/profile/ProfileRecords.h"

namespace tolvane::app::gamer::testing {

// A store with a profile manager over a temporary vault and a fake keyring.
class GamerProfileTest : public app::testing::LibraryFixture {
protected:
    TolvaneStore& makeStore() {
        manager = std::make_unique<TolvaneProfileManager>(TolvaneProfileManager::Services{
            [this] { return folder.path() / "Vault"; }, secrets, [this] { return uptime; },
            [] { return std::chrono::system_clock::time_point(std::chrono::seconds(1'765'843'200)); }});
        StoreSources given = sources();
        given.profileManager = manager.get();
        store = std::make_unique<TolvaneStore>(given);
        return *store;
    }
    GamerProfileModel& model() { return *store->gamerProfile(); }
    void playConsole(double seconds) {
        manager->beginVerifiedConsoleOrWebSession(QStringLiteral("console:nes:Zap"), QStringLiteral("Zap"));
        uptime += seconds;
        manager->endVerifiedSessionIfNeeded();
    }
    void addAchievements(std::vector<steam::SteamAchievementProgress> list) {
        for (auto& entry : list) scan.achievements[entry.appID] = std::move(entry);
    }
    static QStringList column(const QVariantList& rows, const char* name) {
        QStringList values;
        for (const QVariant& row : rows) values.append(row.toMap().value(QString::fromLatin1(name)).toString());
        return values;
    }

    std::shared_ptr<tolvane::testing::FakeSecretStore> secrets = std::make_shared<tolvane::testing::FakeSecretStore>();
    double uptime = 1000;
    std::unique_ptr<TolvaneProfileManager> manager;
    std::unique_ptr<TolvaneStore> store;
};

}  // namespace tolvane::app::gamer::testing
