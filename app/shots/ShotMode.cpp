#include "app/shots/ShotMode.h"

#include <QApplication>
#include <QNetworkProxy>
#include <QQmlEngine>
#include <QQuickWindow>

#include <chrono>
#include <cstdio>
#include <memory>

#include "app/about/AppVersion.h"
#include "app/paths/Paths.h"
#include "app/platform/secrets/MemorySecretStore.h"
#include "app/profile/TolvaneProfileManager.h"
#include "app/settings/Defaults.h"
#include "app/settings/PreferenceKeys.h"
#include "app/shell/PageModels.h"
#include "app/shell/StudioShell.h"
#include "app/shots/ShotHome.h"
#include "app/shots/ShotLines.h"
#include "app/shots/StudioShotRenderer.h"
#include "app/store/TolvaneStore.h"
#include "app/threads/BackgroundSettle.h"

namespace tolvane::app::shots {

namespace {

constexpr std::chrono::seconds kBackgroundWorkAtEnd{30};

QString text(std::string_view value) { return QString::fromUtf8(value.data(), static_cast<qsizetype>(value.size())); }

// Every request to another machine fails before it connects: no proxy suits it, so none is tried and no address
// is looked up. Requests to this machine's loopback are left alone.
void refuseOutboundConnections() {
    QNetworkProxy unsuitable(QNetworkProxy::FtpCachingProxy, QStringLiteral("0.0.0.0"), 1);
    unsuitable.setCapabilities(QNetworkProxy::CachingCapability);
    QNetworkProxy::setApplicationProxy(unsuitable);
}

// The store's sources for the run: the machine's, over the private home and the run's own profile (its keys in
// memory, so the user's keyring is never asked), without the companion bridge, artwork downloads,
// offline-catalogue questions or anything opened on the desktop.
StoreSources shotSources(gamer::TolvaneProfileManager& profile) {
    StoreSources sources = StoreSources::system(profile);
    sources.bridge = nullptr;
    sources.prefetchSteamArtwork = nullptr;
    sources.refreshOfflineVerdicts = nullptr;
    sources.openUrl = [](const QUrl&) { return false; };
    sources.openSteamAction = [](const steam::SteamAction&) { return false; };
    return sources;
}

int render(int argc, char** argv, const std::string& folder, const ShotHome& home, const StudioExtension& extension) {
    // Off-screen drawing needs no display and no graphics driver: without a display the run goes on without one.
    QQuickWindow::setSceneGraphBackend(QStringLiteral("software"));
    if (extension.beforeApplication) extension.beforeApplication();
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Tolvane"));
    QCoreApplication::setApplicationName(text(kApplicationName));
    QCoreApplication::setApplicationVersion(text(kApplicationVersion));
    refuseOutboundConnections();
    Defaults::write(prefs::kCrossOverRoot, QString::fromStdString(home.crossOverRoot().string()));
    Defaults::write(prefs::kCrossOverBottlesRoot, QString::fromStdString(home.bottlesRoot().string()));

    gamer::TolvaneProfileManager profile(gamer::TolvaneProfileManager::Services{
        [] { return Paths::support() / "Vault"; },
        std::make_shared<secrets::MemorySecretStore>(),
        [] { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); },
        [] { return std::chrono::system_clock::now(); },
    });
    int notSaved = 0;
    {
        TolvaneStore store(shotSources(profile));
        PageModels pageModels(store);
        addStudioPageModels(pageModels);
        if (extension.attach) extension.attach(store, pageModels);
        QQmlEngine engine;
        prepareStudioEngine(engine);
        ShotLines lines(stdout);
        notSaved = StudioShotRenderer::renderAll(QString::fromStdString(folder), store, pageModels, engine, lines);
        store.flushWrites();
    }
    settleBackgroundWork(kBackgroundWorkAtEnd);
    return notSaved == 0 ? 0 : 1;
}

}  // namespace

int runShotMode(int argc, char** argv, const std::string& folder, const StudioExtension& extension) {
    std::string error;
    const std::unique_ptr<ShotHome> home = ShotHome::create(ShotHome::sampleTree(), error);
    if (home == nullptr) {
        std::fprintf(stderr, "Studio screenshots need a private home: %s\n", error.c_str());
        return 1;
    }
    home->enter(folder);
    return render(argc, argv, folder, *home, extension);
}

}  // namespace tolvane::app::shots
