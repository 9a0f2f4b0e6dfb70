// The store's wiring of the bottle switches, the running game's window tokens, the Steam store command and the
// toolkit import.
#include "app/store/TolvaneStore.h"

#include "app/crossover/GameWindows.h"
#include "app/threads/Background.h"
#include "core/catalogue/GameCatalog.h"

namespace tolvane::app {

BottleSwitches::Sources TolvaneStore::bottleSwitchesSources() {
    BottleSwitches::Sources sources;
    sources.bottleConfig = sources_.bottleConfig;
    sources.steamExecutable = sources_.steamExecutable;
    sources.hudSettings = hudSettings_;
    sources.bottles = &bottles_;
    sources.panelRefreshHz = [this] { return machine_.panelRefreshHz(); };
    // The store drains its writer before it goes; a result still queued then finds no store and is dropped.
    sources.submitWrite = [this](std::function<BottleStates()> write, std::function<void(BottleStates)> publish) {
        writer_->submit([this, write = std::move(write), publish = std::move(publish)] {
            QMetaObject::invokeMethod(
                this, [publish, states = write()]() mutable { publish(std::move(states)); }, Qt::QueuedConnection);
        });
    };
    sources.note = [this](const QString& line) { appModel_.note(line); };
    return sources;
}

std::vector<std::string> TolvaneStore::activeGameWindowTokens() const {
    std::vector<std::string> tokens;
    if (const std::optional<SteamGame>& game = appModel_.runningGame()) {
        tokens.push_back(game->name.toStdString());
        if (const std::optional<QString>& executable = game->detectedExecutable) {
            tokens.push_back(executable->toStdString());
            tokens.push_back(QString(*executable).remove(QStringLiteral(".exe"), Qt::CaseInsensitive).toStdString());
        }
    }
    if (const std::optional<QString>& direct = activeDirectExecutable(); direct && !direct->isEmpty()) {
        tokens.push_back(direct->toStdString());
        tokens.push_back(QString(*direct).remove(QStringLiteral(".exe"), Qt::CaseInsensitive).toStdString());
    }
    if (const std::optional<QString>& running = appModel_.running(); running && !running->isEmpty()) {
        tokens.push_back(running->toStdString());
    }
    // The generic names come last, so that a window titled after Steam never outranks the game's own.
    for (const char* generic : {"Steam", "Rockstar", "CrossOver", "wine"}) tokens.emplace_back(generic);
    return tokens;
}

bool TolvaneStore::bringGameWindowForward() {
    if (!sources_.windows) return false;
    return CrossOverEngine::bringWineWindowForward(*sources_.windows, activeGameWindowTokens());
}

void TolvaneStore::openInSteamStore(std::optional<std::uint32_t> appID) {
    const steam::SteamAction action = appID ? steam::SteamAction::store(*appID) : steam::SteamAction::storeHome();
    const bool asked = sources_.openSteamAction && sources_.openSteamAction(action);
    const catalogue::GameDefinition* definition = appID ? catalogue::definition(*appID) : nullptr;
    const QString title = definition ? QString::fromStdString(definition->title) : QStringLiteral("Steam Store");
    const QString uri = QString::fromStdString(action.uri());
    // Without CrossOver nothing reaches Steam: say so rather than claim the page was opened.
    if (!asked) {
        setBannerNotice(QStringLiteral("Could not open ") + title +
                        QStringLiteral(" in Steam: CrossOver is not available."));
        appModel_.note(QStringLiteral("Could not open ") + uri +
                       QStringLiteral(" in CrossOver Steam: CrossOver is not available."));
        return;
    }
    setBannerNotice(QStringLiteral("Opening ") + title + QStringLiteral(" in Steam…"));
    appModel_.note(QStringLiteral("Opened ") + uri + QStringLiteral(" in CrossOver Steam."));
}

void TolvaneStore::importToolkit(const QUrl& source) {
    if (isImportingToolkit_ || !sources_.installToolkit) return;
    assign(isImportingToolkit_, true, &TolvaneStore::isImportingToolkitChanged);
    struct Outcome {
        std::optional<ToolkitImporter::Result> result;
        QString error;
    };
    inBackground(
        this,
        [install = sources_.installToolkit, folder = std::filesystem::path(source.toLocalFile().toStdString())] {
            Outcome outcome;
            try {
                outcome.result = install(folder);
            } catch (const ToolkitImporter::ToolkitError& error) {
                outcome.error = error.description();
            } catch (const std::exception& error) {
                outcome.error = QString::fromLocal8Bit(error.what());
            }
            return outcome;
        },
        [](TolvaneStore& store, Outcome outcome) {
            if (!outcome.result) {
                const QString text = QStringLiteral("Toolkit import failed: ") + outcome.error;
                store.setBannerNotice(text);
                store.appModel_.note(text);
                store.assign(store.isImportingToolkit_, false, &TolvaneStore::isImportingToolkitChanged);
                return;
            }
            const QString files = QString::number(outcome.result->files);
            store.setBannerNotice(QStringLiteral("Imported ") + files + QStringLiteral(" D3DMetal files from ") +
                                  outcome.result->kind + QLatin1Char('.'));
            store.appModel_.note(QStringLiteral("Imported ") + files + QStringLiteral(" files from ") +
                                 outcome.result->kind + QLatin1Char('.'));
            // The flag stays up until the rescan that shows the runtime has ended.
            connect(
                &store, &TolvaneStore::refreshFinished, &store,
                [&store](bool) {
                    store.assign(store.isImportingToolkit_, false, &TolvaneStore::isImportingToolkitChanged);
                },
                Qt::SingleShotConnection);
            store.refreshEverything(false);
        });
}

void TolvaneStore::openInSteamStoreValue(const QVariant& appID) {
    if (const auto parsed = SteamLibrary::appIDFromValue(appID)) openInSteamStore(*parsed);
}

}  // namespace tolvane::app
