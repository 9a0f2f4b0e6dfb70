/*
 * Checks what the end of the setup tour does to the application: the completed flag is stored, the
 * tour closes, and the companion bridge runs only if sharing was switched on. Each test builds a
 * store from the fixture's sources(), gets a tour from the factory and drives it by hand. The
 * store works on the fixture's bridge, runtime and HUD settings, so it is a local of the test body
 * and is destroyed before them.
 */
#include "app/shell/TourFinish.h"

#include <gtest/gtest.h>

#include <atomic>

#include "app/companion/MobileBridge.h"
#include "app/engine/AppModel.h"
#include "app/settings/Defaults.h"
#include "app/store/TolvaneStore.h"
#include "app/tutorial/SetupTour.h"
#include "tests/app/companion/BridgeClient.h"
#include "tests/app/optimize/ScriptedRuntime.h"
#include "tests/support/TempDir.h"

namespace tolvane::app::tutorial {
namespace {

using optimize::testing::eventually;
using optimize::testing::ScriptedRuntime;

// The shell's end of the tour over a real store: a scripted machine scan and Windows runtime, and a real
// companion bridge on a free loopback port.
class TourFinish : public ::testing::Test {
protected:
    void SetUp() override {
        // Stored preferences outlive a single test, so both keys must be gone before a store is
        // built; a leftover value would decide the outcome in advance.
        for (const std::string_view key : {prefs::kTutorialCompleted.name, prefs::kShareLibrary.name}) {
            Defaults::removeName(key);
        }
    }
    void TearDown() override {
        bridge.stop();
        Defaults::removeName(prefs::kShareLibrary.name);
    }

    StoreSources sources() {
        StoreSources result;
        result.supportFolder = [folder = support.path() / "Tolvane"] { return folder; };
        result.hostSnapshot = [] { return model::HostSnapshot{}; };
        result.scan = [this] {
            ++scans;
            return ScanResult{};
        };
        result.activeBottle = [] { return QStringLiteral("Steam"); };
        result.bottleConfig = [folder = support.path()] { return folder / "bottle/cxbottle.conf"; };
        result.optimizerRuntime = [this] { return runtime; };
        result.engineServices = [] { return EngineServices::system(); };
        result.hudSettings = &hud;
        result.bridge = &bridge;
        result.bridgePort = port;
        return result;
    }

    tolvane::testing::TempDir support;
    std::shared_ptr<ScriptedRuntime> runtime = std::make_shared<ScriptedRuntime>();
    HUDSettings hud{[this] { return support.path() / "hud/cxbottle.conf"; }};
    // Picked before the bridge listens and handed to the store as bridgePort, so a test can
    // compare it with the port the bridge reports.
    std::uint16_t port = testsupport::freePort();
    MobileBridge bridge{[] {
        MobileBridge::Sources sources;
        sources.hostName = [] { return QStringLiteral("studio-box"); };
        sources.document = [](const SnapshotContext&, const SnapshotRequest&) { return QByteArrayList{"{}"}; };
        return sources;
    }()};
    // Atomic so that a scan may count itself on another thread while the test polls the value.
    std::atomic<int> scans{0};
};

TEST_F(TourFinish, SharingChosenInTheTourStartsTheBridgeOnlyAtTheEnd) {
    TolvaneStore store(sources());
    store.setShowTutorial(true);
    const std::unique_ptr<TourFactory> factory = makeTourFactory(store);
    std::unique_ptr<SetupTour> tour(factory->create());
    tour->go(5);
    tour->setShareWithPhone(true);
    optimize::testing::settle();
    EXPECT_FALSE(bridge.isRunning()) << "the switch only records the choice";
    // Taken after things have settled, so that scans from opening the store don't count towards
    // the single one expected after the finish.
    const int scansBefore = scans;

    tour->go(7);
    tour->advance();
    EXPECT_EQ(Defaults::storedFlag(prefs::kTutorialCompleted), true);
    EXPECT_FALSE(store.showTutorial());
    EXPECT_TRUE(store.appModel()->shareLibrary());
    EXPECT_TRUE(bridge.isRunning());
    EXPECT_EQ(bridge.port(), port);
    ASSERT_TRUE(eventually([&] { return scans == scansBefore + 1; })) << "one rescan after the finish";
    // The wait above ends at the first new scan; settling and comparing again catches a second one
    // that comes late.
    optimize::testing::settle();
    EXPECT_EQ(scans, scansBefore + 1);
    store.flushWrites();
}

TEST_F(TourFinish, SkippingWithSharingOffLeavesTheBridgeStopped) {
    TolvaneStore store(sources());
    store.setShowTutorial(true);
    const std::unique_ptr<TourFactory> factory = makeTourFactory(store);
    std::unique_ptr<SetupTour> tour(factory->create());
    // Ends the tour without touching the sharing switch, whose stored value SetUp removed.
    tour->finish();
    EXPECT_EQ(Defaults::storedFlag(prefs::kTutorialCompleted), true);
    EXPECT_FALSE(store.showTutorial());
    EXPECT_FALSE(store.appModel()->shareLibrary());
    EXPECT_FALSE(bridge.isRunning());
    store.flushWrites();
}

}  // namespace
}  // namespace tolvane::app::tutorial
