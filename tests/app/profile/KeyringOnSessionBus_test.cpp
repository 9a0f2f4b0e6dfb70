#include <gtest/gtest.h>

#include <QProcess>

#include <filesystem>
#include <string>

#include "app/platform/secrets/SecretStore.h"
#include "app/profile/SealedLedgerFile.h"
#include "app/profile/TolvaneProfileManager.h"
#include "core/ledger/LedgerDigest.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace tolvane::app::gamer {
namespace {

namespace fs = std::filesystem;
using tolvane::testing::readFile;
using tolvane::testing::TempDir;

const QString kService = QString::fromLatin1(TolvaneProfileManager::kKeyService);
const QString kAccount = QString::fromLatin1(TolvaneProfileManager::kKeyAccount);

std::unique_ptr<TolvaneProfileManager> managerIn(const fs::path& vault) {
    double uptime = 0;
    return std::make_unique<TolvaneProfileManager>(TolvaneProfileManager::Services{
        [vault] { return vault; }, std::shared_ptr<secrets::SecretStore>(secrets::makeSecretServiceStore(3000)),
        [uptime]() mutable { return uptime += 3600; }, [] { return std::chrono::system_clock::now(); }, nullptr});
}

QByteArray run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(20000);
    return process.readAllStandardOutput();
}

void lockLoginCollection() {
    run(QStringLiteral("gdbus"), {QStringLiteral("call"), QStringLiteral("--session"), QStringLiteral("--dest"),
                                  QStringLiteral("org.freedesktop.secrets"), QStringLiteral("--object-path"),
                                  QStringLiteral("/org/freedesktop/secrets"), QStringLiteral("--method"),
                                  QStringLiteral("org.freedesktop.Secret.Service.Lock"),
                                  QStringLiteral("['/org/freedesktop/secrets/collection/login']")});
}

bool anyFileHolds(const fs::path& folder, const std::string& bytes) {
    std::error_code error;
    for (auto entry = fs::recursive_directory_iterator(folder, fs::directory_options::skip_permission_denied, error);
         entry != fs::recursive_directory_iterator(); entry.increment(error)) {
        if (error) break;
        if (entry->is_regular_file(error) && readFile(entry->path()).find(bytes) != std::string::npos) return true;
    }
    return false;
}

// Run by app.KeyringOnSessionBus inside a private session bus with an unlocked keyring daemon.
TEST(KeyringOnSessionBus, TheLedgerKeyLivesInTheKeyringAndALockedKeyringChangesNothing) {
    const TempDir vault;
    QByteArray key;
    std::string ledger;
    {
        const auto manager = managerIn(vault.path());
        manager->beginVerifiedConsoleOrWebSession(QStringLiteral("web:chess"), QStringLiteral("Chess"));
        manager->endVerifiedSessionIfNeeded();
        ASSERT_EQ(manager->verifiedEntryCount(), 1) << manager->lastVaultSyncNote().toStdString();
        key = run(QStringLiteral("secret-tool"),
                  {QStringLiteral("lookup"), QStringLiteral("service"), kService, QStringLiteral("account"), kAccount});
        ASSERT_EQ(key.size(), 32);
        ledger = readFile(vault.path() / kLedgerFileName);
        EXPECT_TRUE(ledger::verifyLedgerText(ledger, std::vector<std::uint8_t>(key.begin(), key.end())).isIntact());
    }
    EXPECT_FALSE(anyFileHolds(std::getenv("HOME"), key.toStdString()));
    EXPECT_FALSE(anyFileHolds(vault.path(), key.toStdString()));

    lockLoginCollection();
    {
        const auto manager = managerIn(vault.path());
        EXPECT_TRUE(manager->keychainUnavailableStatus());
        EXPECT_TRUE(manager->lastVaultSyncNote().contains(QStringLiteral("keyring is locked")));
        manager->beginVerifiedConsoleOrWebSession(QStringLiteral("web:chess"), QStringLiteral("Chess"));
        manager->endVerifiedSessionIfNeeded();
        EXPECT_EQ(readFile(vault.path() / kLedgerFileName), ledger);
    }

    // Unlocked again, with the item gone while a ledger exists: no new key is made.
    QProcess unlock;
    unlock.start(QStringLiteral("gnome-keyring-daemon"),
                 {QStringLiteral("--replace"), QStringLiteral("--unlock"), QStringLiteral("--components=secrets")});
    unlock.write("keyring-test-password");
    unlock.closeWriteChannel();
    unlock.waitForFinished(20000);
    run(QStringLiteral("secret-tool"),
        {QStringLiteral("clear"), QStringLiteral("service"), kService, QStringLiteral("account"), kAccount});
    {
        const auto manager = managerIn(vault.path());
        manager->beginVerifiedConsoleOrWebSession(QStringLiteral("web:chess"), QStringLiteral("Chess"));
        manager->endVerifiedSessionIfNeeded();
        EXPECT_TRUE(manager->keychainUnavailableStatus());
        EXPECT_EQ(readFile(vault.path() / kLedgerFileName), ledger);
    }
    EXPECT_TRUE(run(QStringLiteral("secret-tool"), {QStringLiteral("lookup"), QStringLiteral("service"), kService,
                                                    QStringLiteral("account"), kAccount})
                    .isEmpty());
}

TEST(SecretServiceStore, WithoutASecretServiceNothingIsWritten) {
    const tolvane::testing::ScopedEnv bus("DBUS_SESSION_BUS_ADDRESS", "unix:path=/nonexistent/bus");
    const TempDir vault;
    const auto manager = managerIn(vault.path());
    manager->beginVerifiedConsoleOrWebSession(QStringLiteral("web:chess"), QStringLiteral("Chess"));
    manager->endVerifiedSessionIfNeeded();
    EXPECT_TRUE(manager->keychainUnavailableStatus());
    EXPECT_EQ(manager->verifiedEntryCount(), 0);
    EXPECT_FALSE(fs::exists(vault.path() / kLedgerFileName));
}

}  // namespace
}  // namespace tolvane::app::gamer
