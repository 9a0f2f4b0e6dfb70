#include "app/shell/startup/StudioStartup.h"

#include <QCoreApplication>

#include <cstdio>
#include <exception>
#include <memory>

#include "app/crossover/Bottles.h"
#include "app/settings/Defaults.h"
#include "core/patchers/FileSystem.h"
#include "app/store/TolvaneStore.h"

namespace tolvane::app::startup {

namespace {

// The whole file as UTF-8 text; nothing when it cannot be read or is not UTF-8.
std::optional<std::string> readUtf8File(const std::filesystem::path& path) {
    try {
        return patchers::localFileSystem().readText(path);
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

}  // namespace

bool tutorialCompleted() { return Defaults::flag(QString::fromLatin1(kTutorialCompletedKey), false); }

StartupServices studioStartupServices(TolvaneStore& store) {
    StartupServices services;
    services.selectRemotePage = [&store] { store.setSelectedSection(StudioSection::remote); };
    // The bootstrap ends with its first full rescan.
    services.bootstrap = [&store](std::function<void()> done) {
        auto connection = std::make_shared<QMetaObject::Connection>();
        *connection = QObject::connect(&store, &TolvaneStore::refreshFinished, &store,
                                       [connection, done = std::move(done)](bool) {
                                           QObject::disconnect(*connection);
                                           done();
                                       });
        store.bootstrap();
    };
    services.showTutorial = [&store] { store.setShowTutorial(true); };

    services.readBottleConfig = [] { return readUtf8File(CrossOverEngine::bottleConfigURL()); };
    services.bottleName = [] { return CrossOverEngine::discoverBottleName(); };
    services.signedInSteamAccount = [&store]() -> std::optional<std::string> {
        const auto& account = store.signedInSteamAccount();
        if (!account) return std::nullopt;
        return account->personaName;
    };
    services.games = [&store] { return store.games(); };

    services.printLine = [](const std::string& line) {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
    };
    services.flush = [] { std::fflush(stdout); };
    services.exitProcess = [](int status) { QCoreApplication::exit(status); };
    return services;
}

}  // namespace tolvane::app::startup
