// The store's engine and bottle switches (the graphics write into the bottle, the HUD switch), the running
// game's window tokens and the Steam store command.
#include "app/store/TolvaneStore.h"

#include "app/crossover/GameWindows.h"
#include "app/model/Background.h"
#include "app/optimize/steam/SteamFolders.h"
#include "app/store/BottleGraphicsWrite.h"
#include "core/catalogue/GameCatalog.h"
#include "core/text/PlatformWording.h"

namespace tolvane::app {

void TolvaneStore::applyGraphicsSettingsToBottle(std::optional<model::GraphicsBackendID> preferredBackend) {
    if (!sources_.steamExecutable || !optimize::existsAt(sources_.steamExecutable())) return;
    const BottleGraphicsChoice choice{preferredBackend.value_or(model::GraphicsBackendID::d3dMetal),
                                      bottleRefreshRate(pictureMode_, machine_.panelRefreshHz()), enableMetalFX_,
                                      enableMetal4_, enableSpatialUpscale_};
    // The writer runs writes in submission order, so the last choice is the one the bottle keeps; the store
    // drains it before it goes, so publishing back to it here is safe.
    writer_->submit([this, choice, config = sources_.bottleConfig()] {
        BottleStates states = writeBottleGraphics(choice, config);
        QMetaObject::invokeMethod(
            this,
            [this, states = std::move(states)]() mutable {
                bottles_.setBottleGraphicsState(std::move(states.graphics));
                bottles_.setBottleHUDState(std::move(states.hud));
            },
            Qt::QueuedConnection);
    });
}

void TolvaneStore::setHUDVisible(bool visible) {
    const bool before = hudSettings_->isVisible();
    assign(hudVisible_, visible, &TolvaneStore::hudVisibleChanged);
    hudSettings_->setVisible(visible);
    finishHUDSwitch(visible != before, QStringLiteral("Frame counter ") +
                                           (visible ? QStringLiteral("enabled") : QStringLiteral("hidden")) +
                                           QStringLiteral(" in cxbottle.conf (background FPS logging remains on)."));
}

void TolvaneStore::setHUDCompact(bool compact) {
    const bool before = hudSettings_->isCompact();
    assign(hudCompact_, compact, &TolvaneStore::hudCompactChanged);
    hudSettings_->setCompact(compact);
    finishHUDSwitch(compact != before,
                    QString::fromStdString(text::platformWording("Metal HUD layout set to ")) +
                        (compact ? QStringLiteral("compact corner") : QStringLiteral("full overlay")) +
                        QLatin1Char('.'));
}

void TolvaneStore::finishHUDSwitch(bool settingsWrote, const QString& logLine) {
    // Pressing the switch to the value it shows still puts it into the bottle, once.
    if (!settingsWrote) optimize::writeHUDVariables(sources_.bottleConfig(), hudVisible_, hudCompact_);
    readBottleHUDState();
    appModel_.note(logLine);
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
