/*
 * Checks how the profile manager looks after its ledger key with a Secret Service reached over
 * D-Bus: the key is kept in the keyring and not in plain files, and a locked keyring, a removed
 * key or an unreachable bus leaves the ledger untouched. The long test takes one vault and one
 * keyring through fixed stages: seal a session, lock, unlock, remove the key. Each stage builds a
 * new manager on the same vault, as a restart would, and compares the ledger with the bytes saved
 * in the first stage, so the stages cannot be reordered.
 */
#include <gtest/gtest.h>

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QProcess>

#include <filesystem>
#include <string>
#include <variant>

#include "app/platform/secrets/SecretStore.h"
#include "app/profile/GamerProfileModel.h"
#include "app/profile/SealedLedgerFile.h"
#include "app/profile/TolvaneProfileManager.h"
#include "core/ledger/LedgerDigest.h"
#include "tests/app/profile/ProfileLibrary.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace tolvane::app::gamer {
namespace {

namespace fs = std::filesystem;
using tolvane::testing::readFile;
using tolvane::testing::TempDir;

// Taken from the manager's own constants, so that secret-tool looks up and clears the very item
// the manager stores.
const QString kService = QString::fromLatin1(TolvaneProfileManager::kKeyService);
const QString kAccount = QString::fromLatin1(TolvaneProfileManager::kKeyAccount);

// Builds a manager with a Secret Service store of its own, so nothing an earlier manager held in
// memory can stand in for the keyring. The path is captured by value because the manager keeps the
// callback after the argument is gone.
std::unique_ptr<TolvaneProfileManager> managerIn(const fs::path& vault) {
    double uptime = 0;
    return std::make_unique<TolvaneProfileManager>(TolvaneProfileManager::Services{
        [vault] { return vault; }, std::shared_ptr<secrets::SecretStore>(secrets::makeSecretServiceStore(3000)),
        [uptime]() mutable { return uptime += 3600; }, [] { return std::chrono::system_clock::now(); }, nullptr});
}

// Waits up to 20 seconds and returns what the program printed. The exit code is not looked at, and
// a program that cannot start gives an empty array, so callers judge by the output or by the
// keyring's later state.
QByteArray run(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    process.waitForFinished(20000);
    return process.readAllStandardOutput();
}

// Asks the service over the bus to lock the collection. The last argument is an array of object
// paths in gdbus's text form, since Lock takes a list.
void lockLoginCollection() {
    run(QStringLiteral("gdbus"), {QStringLiteral("call"), QStringLiteral("--session"), QStringLiteral("--dest"),
                                  QStringLiteral("org.freedesktop.secrets"), QStringLiteral("--object-path"),
                                  QStringLiteral("/org/freedesktop/secrets"), QStringLiteral("--method"),
                                  QStringLiteral("org.freedesktop.Secret.Service.Lock"),
                                  QStringLiteral("['/org/freedesktop/secrets/collection/login']")});
}

// Unlocks the running daemon's login collection with its password, as the daemon's own unlock tools do: no
// prompt, which has no display here to show on. The plain session lives on this connection, so both calls share it.
void unlockLoginCollection() {
    // The shared session connection stays open after this function returns. The service ties a
    // session to the connection that opened it, so a second connection could not use the session
    // path.
    QDBusConnection bus = QDBusConnection::sessionBus();
    const QString secretsName = QStringLiteral("org.freedesktop.secrets");
    const QString root = QStringLiteral("/org/freedesktop/secrets");
    QDBusMessage open = QDBusMessage::createMethodCall(
        secretsName, root, QStringLiteral("org.freedesktop.Secret.Service"), QStringLiteral("OpenSession"));
    open << QStringLiteral("plain") << QVariant::fromValue(QDBusVariant(QString()));
    const QDBusMessage opened = bus.call(open);
    // A failed ASSERT leaves this helper but not the test that called it, which goes on with the
    // collection still locked.
    ASSERT_EQ(opened.type(), QDBusMessage::ReplyMessage) << opened.errorMessage().toStdString();
    // OpenSession replies with two values, the algorithm's output and then the session's path, so
    // the path is at index 1.
    const auto session = qvariant_cast<QDBusObjectPath>(opened.arguments().value(1));
    // A Secret Service secret is a structure of four fields in fixed order: session path,
    // algorithm parameters, value and content type. The plain algorithm has no parameters, hence
    // the empty array, and the password goes over as it is.
    QDBusArgument secret;
    secret.beginStructure();
    secret << session << QByteArray() << QByteArray("keyring-test-password") << QStringLiteral("text/plain");
    secret.endStructure();
    // This interface belongs to GNOME Keyring and not to the Secret Service standard, so the test
    // needs that daemon on the bus.
    QDBusMessage unlock = QDBusMessage::createMethodCall(
        secretsName, root, QStringLiteral("org.gnome.keyring.InternalUnsupportedGuiltRiddenInterface"),
        QStringLiteral("UnlockWithMasterPassword"));
    unlock << QVariant::fromValue(QDBusObjectPath(QStringLiteral("/org/freedesktop/secrets/collection/login")))
           << QVariant::fromValue(secret);
    const QDBusMessage unlocked = bus.call(unlock);
    ASSERT_EQ(unlocked.type(), QDBusMessage::ReplyMessage) << unlocked.errorMessage().toStdString();
}

// Searches the whole tree for the raw bytes and stops at the first match. A folder that cannot be
// opened gives an end iterator and so false.
bool anyFileHolds(const fs::path& folder, const std::string& bytes) {
    std::error_code error;
    for (auto entry = fs::recursive_directory_iterator(folder, fs::directory_options::skip_permission_denied, error);
         entry != fs::recursive_directory_iterator(); entry.increment(error)) {
        if (error) break;
        // The type is checked before the file is opened, so sockets and pipes, whose reading could
        // fail or block, are passed over.
        if (entry->is_regular_file(error) && readFile(entry->path()).find(bytes) != std::string::npos) return true;
    }
    return false;
}

// The profile sheet's model over the given manager: what its ledger badge reads.
class KeyringOnSessionBus : public ::testing::Test {
protected:
    // Makes a new model for each call, so the badge shows the manager's state at that moment and
    // not one kept from an earlier call.
    QVariantMap integrityBadgeOf(TolvaneProfileManager& manager) {
        GamerProfileModel model(library.sources(manager), manager);
        return model.integrityBadge();
    }

    // Must stay declared before the library, which is built from this folder's path; members are
    // initialised in order of declaration.
    TempDir folder;
    testing::ProfileLibrary library{folder.path()};
};

// Run by app.KeyringOnSessionBus inside a private session bus with an unlocked keyring daemon.
TEST_F(KeyringOnSessionBus, TheLedgerKeyLivesInTheKeyringAndALockedKeyringChangesNothing) {
    const TempDir vault;
    QByteArray key;
    std::string ledger;
    {
        const auto manager = managerIn(vault.path());
        manager->beginVerifiedConsoleOrWebSession(QStringLiteral("web:chess"), QStringLiteral("Chess"));
        manager->endVerifiedSessionIfNeeded();
        ASSERT_EQ(manager->verifiedEntryCount(), 1) << manager->lastVaultSyncNote().toStdString();
        EXPECT_EQ(integrityBadgeOf(*manager).value("text").toString(), QStringLiteral("Keyring Sealed"));
        // Reads the key with a separate program, which proves that it is in the keyring itself and
        // not just in the manager's memory.
        key = run(QStringLiteral("secret-tool"),
                  {QStringLiteral("lookup"), QStringLiteral("service"), kService, QStringLiteral("account"), kAccount});
        // Stops the test here if the lookup failed: an empty key would be found in any file by the
        // searches below.
        ASSERT_EQ(key.size(), 32);
        ledger = readFile(vault.path() / kLedgerFileName);
        // Verifies the ledger text with the key from the keyring, without the manager, so the
        // stored key is shown to be the one that sealed it.
        EXPECT_TRUE(ledger::verifyLedgerText(ledger, std::vector<std::uint8_t>(key.begin(), key.end())).isIntact());
    }
    EXPECT_FALSE(anyFileHolds(std::getenv("HOME"), key.toStdString()));
    EXPECT_FALSE(anyFileHolds(vault.path(), key.toStdString()));

    // The first manager is gone by now, so the next one has to ask the locked keyring for the key.
    lockLoginCollection();
    {
        const auto manager = managerIn(vault.path());
        EXPECT_TRUE(manager->keychainUnavailableStatus());
        EXPECT_EQ(manager->ledgerKeyProblem(), TolvaneProfileManager::LedgerKeyProblem::KeyringUnavailable);
        EXPECT_TRUE(manager->lastVaultSyncNote().contains(QStringLiteral("keyring is locked")));
        EXPECT_EQ(integrityBadgeOf(*manager).value("text").toString(), QStringLiteral("Keyring Locked"));
        EXPECT_EQ(integrityBadgeOf(*manager).value("tint").toString(), QStringLiteral("orange"));
        // Plays a session without a key. The ledger must stay equal byte for byte, since an entry
        // written now could not be sealed.
        manager->beginVerifiedConsoleOrWebSession(QStringLiteral("web:chess"), QStringLiteral("Chess"));
        manager->endVerifiedSessionIfNeeded();
        EXPECT_EQ(readFile(vault.path() / kLedgerFileName), ledger);
    }

    // The same daemon unlocked again, and the item removed from it while the ledger exists: the lookup finds no
    // item, and no new key is made, since a new key would void the ledger.
    unlockLoginCollection();
    // Comes after the unlock, because an item in a locked collection cannot be removed.
    run(QStringLiteral("secret-tool"),
        {QStringLiteral("clear"), QStringLiteral("service"), kService, QStringLiteral("account"), kAccount});
    // SecretNotFound is the answer of a keyring that was reached and has no such item. It shows
    // that the unlock worked and that the next stage tests a missing key rather than a locked
    // keyring.
    EXPECT_TRUE(std::holds_alternative<secrets::SecretNotFound>(
        secrets::makeSecretServiceStore(3000)->lookup(kService, kAccount)));
    {
        const auto manager = managerIn(vault.path());
        EXPECT_EQ(manager->ledgerKeyProblem(), TolvaneProfileManager::LedgerKeyProblem::KeyMissing);
        EXPECT_EQ(manager->lastVaultSyncNote(), manager->ledgerKeyUnavailableNote());
        EXPECT_TRUE(manager->lastVaultSyncNote().contains(QStringLiteral("no ledger key")));
        EXPECT_EQ(integrityBadgeOf(*manager).value("text").toString(), QStringLiteral("Ledger Key Missing"));
        EXPECT_EQ(integrityBadgeOf(*manager).value("tint").toString(), QStringLiteral("orange"));
        manager->beginVerifiedConsoleOrWebSession(QStringLiteral("web:chess"), QStringLiteral("Chess"));
        manager->endVerifiedSessionIfNeeded();
        // Checked again after a session, as a key made on first need would have cleared the
        // problem by now.
        EXPECT_EQ(manager->ledgerKeyProblem(), TolvaneProfileManager::LedgerKeyProblem::KeyMissing);
        EXPECT_EQ(readFile(vault.path() / kLedgerFileName), ledger);
    }
    // Looks from outside the manager as well: secret-tool prints nothing when no item matches.
    EXPECT_TRUE(run(QStringLiteral("secret-tool"), {QStringLiteral("lookup"), QStringLiteral("service"), kService,
                                                    QStringLiteral("account"), kAccount})
                    .isEmpty());
}

TEST(SecretServiceStore, WithoutASecretServiceNothingIsWritten) {
    // Names a socket that does not exist, and is set before the manager and its store are made so
    // that they meet the dead address from the start.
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
