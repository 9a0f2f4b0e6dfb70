// The running game's window: the names its window may carry, its full-screen toggle, bringing it forward, and what the
// bottle's Steam is asked to open: a store page or a game's install dialog.
#include "app/cinema/GameFullScreenController.h"
#include "app/engine/AppModel.h"
#include "app/launch/GameLauncher.h"
#include "app/launch/LaunchCountdownController.h"
#include "app/library/SteamLibrary.h"
#include "core/catalogue/GameCatalog.h"

namespace tolvane::app::launch {

// Candidates are collected in order of preference: the running game's name, its detected
// executable, the directly started executable, the app model's running title, then the generic
// names. An executable goes in twice, so "Game.exe" yields "Game.exe" and "Game". Repeated names
// are not filtered out. Full-screen toggling and bringing the window forward both use this list,
// so a change here affects both.
std::vector<std::string> GameLauncher::activeGameWindowTokens() const {
    std::vector<std::string> tokens;
    if (const std::optional<SteamGame>& game = sources_.appModel.runningGame()) {
        tokens.push_back(game->name.toStdString());
        if (const std::optional<QString>& executable = game->detectedExecutable) {
            tokens.push_back(executable->toStdString());
            // QString::remove edits in place, so it works on a copy and leaves the stored name as
            // it was.
            tokens.push_back(QString(*executable).remove(QStringLiteral(".exe"), Qt::CaseInsensitive).toStdString());
        }
    }
    // Independent of the block above: with both a running game and a direct executable set, the
    // names of both are listed. The empty check keeps an empty token out.
    if (const std::optional<QString>& direct = activeDirectExecutable_; direct && !direct->isEmpty()) {
        tokens.push_back(direct->toStdString());
        tokens.push_back(QString(*direct).remove(QStringLiteral(".exe"), Qt::CaseInsensitive).toStdString());
    }
    if (const std::optional<QString>& running = sources_.appModel.running(); running && !running->isEmpty()) {
        tokens.push_back(running->toStdString());
    }
    // The generic names come last, so that a window titled after Steam never outranks the game's own.
    for (const char* generic : {"Steam", "Rockstar", "CrossOver", "wine"}) tokens.emplace_back(generic);
    return tokens;
}

void GameLauncher::toggleActiveGameFullScreen() {
    std::optional<QString> title = sources_.appModel.running();
    // The title falls back to the countdown's, which that controller keeps even after its
    // countdown is cancelled.
    if (!title || title->isEmpty()) title = sources_.countdown.gameTitle();
    // By now title holds a value on either path, so dereferencing it is valid; an empty one
    // becomes nullopt, meaning no title is known.
    if (title->isEmpty()) title.reset();
    const QString outcome = sources_.fullScreen.toggleActiveGameFullScreen(activeGameWindowTokens(), title);
    sources_.appModel.note(outcome);
    showBanner(outcome);
}

// Yields false when no bringWindowForward function is set, because && stops before calling it.
bool GameLauncher::bringGameWindowForward() {
    return sources_.machine.bringWindowForward && sources_.machine.bringWindowForward(activeGameWindowTokens());
}

void GameLauncher::openInSteamStore(std::optional<std::uint32_t> appID) {
    const steam::SteamAction action = appID ? steam::SteamAction::store(*appID) : steam::SteamAction::storeHome();
    const bool asked = sources_.machine.openSteamAction && sources_.machine.openSteamAction(action);
    // The catalogue lookup only supplies the name for the banner. An ID it does not know is still
    // sent to Steam, but the banner then says "Steam Store"; the note carries the exact URI in
    // either case.
    const catalogue::GameDefinition* definition = appID ? catalogue::definition(*appID) : nullptr;
    const QString title = definition ? QString::fromStdString(definition->title) : QStringLiteral("Steam Store");
    const QString uri = QString::fromStdString(action.uri());
    // Without CrossOver nothing reaches Steam: say so rather than claim the page was opened.
    if (!asked) {
        showBanner(QStringLiteral("Could not open ") + title +
                   QStringLiteral(" in Steam: CrossOver is not available."));
        sources_.appModel.note(QStringLiteral("Could not open ") + uri +
                               QStringLiteral(" in CrossOver Steam: CrossOver is not available."));
        return;
    }
    showBanner(QStringLiteral("Opening ") + title + QStringLiteral(" in Steam…"));
    sources_.appModel.note(QStringLiteral("Opened ") + uri + QStringLiteral(" in CrossOver Steam."));
}

void GameLauncher::openInSteamStoreValue(const QVariant& appID) {
    // The parsed result is nested: an empty outer optional means the value was not usable and
    // nothing happens, while an empty inner one is passed on and opens the store's home page.
    if (const auto parsed = SteamLibrary::appIDFromValue(appID)) openInSteamStore(*parsed);
}

void GameLauncher::installFromSteamStore(std::uint32_t appID, const QString& title) {
    // The request goes out before any text is built, since its result picks the wording. The title
    // serves the messages only; the install action is made from appID alone.
    const bool asked =
        sources_.machine.openSteamAction && sources_.machine.openSteamAction(steam::SteamAction::install(appID));
    const QString id = QString::number(appID);
    // Without CrossOver nothing reaches Steam: say so rather than claim the install was sent.
    if (!asked) {
        showBanner(QStringLiteral("Could not send one-click install for ") + title + QStringLiteral(" (App ID ") + id +
                   QStringLiteral(") to Steam: CrossOver is not available."));
        sources_.appModel.note(QStringLiteral("Could not trigger Steam install for ") + title + QStringLiteral(" (") +
                               id + QStringLiteral("): CrossOver is not available."));
        return;
    }
    showBanner(QStringLiteral("Sent one-click install for ") + title + QStringLiteral(" (App ID ") + id +
               QStringLiteral(") to Steam."));
    sources_.appModel.note(QStringLiteral("Triggered Steam install for ") + title + QStringLiteral(" (") + id +
                           QStringLiteral(")."));
}

void GameLauncher::installFromSteamStoreValue(const QVariant& appID, const QString& title) {
    const auto parsed = SteamLibrary::appIDFromValue(appID);
    // Unlike the store page, an install needs an actual ID, so both levels of the optional must be
    // filled; otherwise the call does nothing.
    if (parsed && *parsed) installFromSteamStore(**parsed, title);
}

}  // namespace tolvane::app::launch
