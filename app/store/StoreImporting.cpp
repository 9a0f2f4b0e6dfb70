// The import runner's view of the store: the imported games it changes, the host and the emulation host it opens
// games in, and the banner, the sections and the rescan it drives.
#include "app/store/TolvaneStore.h"

namespace tolvane::app {

importer::ImportRunner::Sources TolvaneStore::importRunnerSources() {
    // The runner is the store's member: these never outlive the store.
    importer::ImportRunner::Actions actions{
        .showBanner = [this](const QString& notice) { setBannerNotice(notice); },
        .showTransientBanner = [this](const QString& message,
                                      double seconds) { showTransientBanner(message, seconds); },
        .note = [this](const QString& line) { appModel_.note(line); },
        .showConsoles = [this] { setSelectedSection(StudioSection::consoles); },
        .showLibrary = [this] { setSelectedSection(StudioSection::library); },
        .enterFullScreen = [this] { fullScreen_.ensureTolvaneFullScreen(); },
        .rescan = [this] { refreshEverything(false); },
        .setImportedGames = [this](std::vector<importer::ImportedGame> games) { setImportedGames(std::move(games)); },
        .updateImportedGame =
            [this](const model::Uuid& id, const std::function<bool(importer::ImportedGame&)>& change) {
                updateImportedGame(id, change);
            },
        .launchImportedGame = [this](const importer::ImportedGame& game) { launchImportedGame(game); },
    };
    return {.importedGames = [this]() -> const std::vector<importer::ImportedGame>& { return importedGames(); },
            .host = machine_,
            .zentaris = zentaris_,
            .isCrossOver = [this] { return appModel_.isCrossOver(); },
            .steamExecutable = sources_.steamExecutable,
            .reveal = sources_.reveal,
            .discTools = sources_.discTools,
            .actions = std::move(actions)};
}

}  // namespace tolvane::app
