#pragma once

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <chrono>
#include <filesystem>
#include <memory>
#include <utility>

#include "app/profile/TolvaneProfileManager.h"
#include "tests/app/profile/FakeSecretStore.h"

namespace tolvane::app::gamer::testing {

// A profile manager over a vault in a folder of the test's and a fake keyring, on a session clock the test moves.
struct ProfileVault {
    explicit ProfileVault(std::filesystem::path root) : root(std::move(root)) {}

    TolvaneProfileManager& makeManager() {
        manager = std::make_unique<TolvaneProfileManager>(TolvaneProfileManager::Services{
            [this] { return root / "Vault"; }, secrets, [this] { return uptime; },
            [] { return std::chrono::system_clock::time_point(std::chrono::seconds(1'765'843'200)); }});
        return *manager;
    }
    // One sealed console session of `seconds`.
    void playConsole(double seconds) {
        manager->beginVerifiedConsoleOrWebSession(QStringLiteral("console:nes:Zap"), QStringLiteral("Zap"));
        uptime += seconds;
        manager->endVerifiedSessionIfNeeded();
    }
    static QStringList column(const QVariantList& rows, const char* name) {
        QStringList values;
        for (const QVariant& row : rows) values.append(row.toMap().value(QString::fromLatin1(name)).toString());
        return values;
    }

    std::filesystem::path root;
    std::shared_ptr<tolvane::testing::FakeSecretStore> secrets = std::make_shared<tolvane::testing::FakeSecretStore>();
    double uptime = 1000;
    std::unique_ptr<TolvaneProfileManager> manager;
};

}  // namespace tolvane::app::gamer::testing
