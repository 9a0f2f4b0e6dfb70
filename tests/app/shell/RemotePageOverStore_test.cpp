#include <gtest/gtest.h>

#include <QSignalSpy>

#include "app/companion/MobileBridge.h"
#include "app/shell/WorkspacePageModels.h"
#include "app/store/TolvaneStore.h"
#include "tests/app/companion/BridgeClient.h"
#include "tests/app/library/LibraryFixture.h"
#include "tests/app/performance/PageModelTesting.h"

namespace tolvane::app {
namespace {

// The remote page's model as the shell builds it over the store: its switch stores the setting and starts the
// store's bridge, its card follows the bridge, and its link opens the store's library section.
class RemotePageOverStoreTest : public testing::LibraryFixture {
protected:
    StoreSources remoteSources() {
        StoreSources result = sources();
        result.bridge = &companion;
        result.bridgePort = testsupport::freePort();
        result.streaming.snapshot = [] {
            return bridge::StreamingStatus{true, false, false, "192.168.1.20", std::nullopt};
        };
        return result;
    }

    static MobileBridge::Sources bridgeSources() {
        MobileBridge::Sources sources;
        sources.hostName = [] { return QStringLiteral("studio-box"); };
        sources.localAddress = [] { return std::optional<QString>(QStringLiteral("192.168.1.20")); };
        return sources;
    }

    testing::NoStoredProfile noStoredProfile;
    MobileBridge companion{bridgeSources()};
    TolvaneStore store{remoteSources()};
};

TEST_F(RemotePageOverStoreTest, SharingStartsTheBridgeAndTheCardFollowsIt) {
    const std::unique_ptr<RemoteStreamingModel> made = makeRemoteStreamingModel(store);
    RemoteStreamingModel& model = *made;
    EXPECT_FALSE(model.bridgeRunning());
    EXPECT_EQ(model.formattedPairingCode(), QString::fromUtf8("——— ———"));
    EXPECT_EQ(model.serviceLine(), QString::fromUtf8("_tolvane._tcp · Inactive"));
    EXPECT_EQ(model.failedAttemptsText(), QStringLiteral("Failed attempts: 0 / 5"));

    QSignalSpy changed(&model, &RemoteStreamingModel::bridgeChanged);
    model.setSharing(true);
    EXPECT_TRUE(store.appModel()->shareLibrary());
    ASSERT_TRUE(model.bridgeRunning()) << companion.lastError().toStdString();
    EXPECT_FALSE(changed.isEmpty());
    const QString code = companion.pairingToken();
    EXPECT_EQ(model.formattedPairingCode(), code.left(3) + QLatin1Char(' ') + code.right(3));
    EXPECT_EQ(model.lanAddress(), QStringLiteral("192.168.1.20:%1").arg(companion.port()));
    // This bridge is not announced, and the line says why instead of a name nobody can find.
    EXPECT_EQ(model.serviceLine(), QString::fromUtf8("_tolvane._tcp · ") + companion.bonjourError());

    // A wrong code from a phone counts; a new code resets the count and changes the code.
    const QByteArray wrong = code == QLatin1String("000000") ? "111111" : "000000";
    testsupport::BridgeClient(static_cast<std::uint16_t>(companion.port()))
        .exchange(testsupport::request("POST", "/stop", wrong));
    EXPECT_EQ(model.failedAttemptsText(), QStringLiteral("Failed attempts: 1 / 5"));
    model.regenerateCode();
    EXPECT_EQ(model.failedAttemptsText(), QStringLiteral("Failed attempts: 0 / 5"));
    EXPECT_NE(companion.pairingToken(), code);
    EXPECT_TRUE(model.bridgeRunning());

    model.setSharing(false);
    EXPECT_FALSE(model.bridgeRunning());
    EXPECT_EQ(model.formattedPairingCode(), QString::fromUtf8("——— ———"));
}

TEST_F(RemotePageOverStoreTest, TheLibraryLinkSwitchesTheStoresSection) {
    makeRemoteStreamingModel(store)->openLibrary();
    EXPECT_EQ(store.selectedSection(), StudioSection::library);
}

}  // namespace
}  // namespace tolvane::app
