/*
 * Keeps the list of Steam games, the user's selection and the optimizer's game, and works out from
 * them which game is selected. The selection is only an id, looked up in the current list at each
 * use, while the optimizer's game is a full copy whose id is also kept in the settings. Choosing a
 * listed game sets both. Since the answer depends on all three, a change to any of them emits
 * selectedGameChanged.
 */
#include "app/library/SteamLibrary.h"

#include <algorithm>
#include <limits>

#include "app/modelbase/PublishedValue.h"
#include "app/settings/Defaults.h"

namespace tolvane::app {

SteamLibrary::SteamLibrary(QObject* parent) : QObject(parent) {
    // selectedGame() can fall back to the optimizer's game, so a change of that game is passed on
    // as a change of the selected one.
    connect(this, &SteamLibrary::optimizerGameChanged, this, &SteamLibrary::selectedGameChanged);
}

bool SteamLibrary::setGames(std::vector<SteamGame> games) {
    if (!games_.setGames(std::move(games))) return false;
    // Dropped before the signals go out, so a slot that asks for the shared list gets the new one.
    // Earlier holders keep their old list.
    sharedGames_.reset();
    emit gamesChanged();
    emit selectedGameChanged();
    return true;
}

std::shared_ptr<const std::vector<SteamGame>> SteamLibrary::sharedGames() const {
    if (!sharedGames_) sharedGames_ = std::make_shared<const std::vector<SteamGame>>(games());
    return sharedGames_;
}

const SteamGame* SteamLibrary::firstChoice() const {
    const std::vector<SteamGame>& list = games();
    const auto playable =
        std::find_if(list.begin(), list.end(), [](const SteamGame& game) { return game.isPlayable(); });
    if (playable != list.end()) return &*playable;
    return list.empty() ? nullptr : &list.front();
}

// An id that the list does not hold is still stored, but the optimizer's game then stays as it
// was; clearing the selection leaves it alone too.
void SteamLibrary::setSelectedGameID(std::optional<std::uint32_t> appID) {
    if (publishValue(this, selectedGameID_, appID, &SteamLibrary::selectedGameIDChanged)) emit selectedGameChanged();
    if (selectedGameID_) {
        if (const SteamGame* game = find(*selectedGameID_)) setOptimizerGame(*game);
    }
}

// Takes the game itself, so the optimizer's game is set even when the list does not hold its id.
void SteamLibrary::select(const SteamGame& game) {
    if (publishValue(this, selectedGameID_, std::optional(game.appID), &SteamLibrary::selectedGameIDChanged)) {
        emit selectedGameChanged();
    }
    setOptimizerGame(game);
}

QVariant SteamLibrary::selectedGameIDValue() const {
    return selectedGameID_ ? QVariant::fromValue(*selectedGameID_) : QVariant();
}

// The outer optional tells whether the value is acceptable, the inner one whether it names a game:
// an empty value gives a present outer with nothing inside, which clears the selection, and a bad
// value gives no outer, which changes nothing.
std::optional<std::optional<std::uint32_t>> SteamLibrary::appIDFromValue(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return std::optional<std::uint32_t>();
    bool ok = false;
    const qlonglong number = value.toLongLong(&ok);
    if (!ok || number < 0 || number > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
    // Rejects fractions: 3.5 converts to a whole number above and no longer equals it, while 3.0
    // passes as 3.
    if (value.toDouble() != static_cast<double>(number)) return std::nullopt;
    return static_cast<std::uint32_t>(number);
}

void SteamLibrary::setSelectedGameIDValue(const QVariant& value) {
    if (const auto appID = appIDFromValue(value)) setSelectedGameID(*appID);
}

// The pointer leads into the list or to the optimizer's game, so it must not be kept across a
// change of either.
const SteamGame* SteamLibrary::selectedGame() const {
    if (selectedGameID_) {
        if (const SteamGame* chosen = find(*selectedGameID_)) return chosen;
    }
    if (optimizerGame_) return &*optimizerGame_;
    return firstChoice();
}

QString SteamLibrary::selectedGameName() const {
    const SteamGame* game = selectedGame();
    return game ? game->name : QString();
}

bool SteamLibrary::selectedGamePlayable() const {
    const SteamGame* game = selectedGame();
    return game != nullptr && game->isPlayable();
}

void SteamLibrary::selectWhenUnselected() {
    if (selectedGameID_) return;
    if (optimizerGame_) {
        setSelectedGameID(optimizerGame_->appID);
    } else if (!games().empty()) {
        setSelectedGameID(games().front().appID);
    } else {
        setSelectedGameID(std::nullopt);
    }
}

void SteamLibrary::setOptimizerGame(std::optional<SteamGame> game) {
    // Every write rewrites the settings file and waits for the disk, and each play chooses its game again: the
    // remembered game is written only when it changes.
    if (game) {
        // With no id stored the comparison also counts as different, so the first choice is
        // written.
        if (Defaults::read(prefs::kSelectedGameAppID) != std::int64_t{game->appID}) {
            Defaults::write(prefs::kSelectedGameAppID, game->appID);
        }
    } else if (Defaults::contains(prefs::kSelectedGameAppID)) {
        Defaults::remove(prefs::kSelectedGameAppID);
    }
    // The move comes last because the lines above still read the id; the setting is thus up to
    // date when slots run.
    publishValue(this, optimizerGame_, std::move(game), &SteamLibrary::optimizerGameChanged);
}

void SteamLibrary::chooseOptimizerGame() {
    std::optional<std::uint32_t> remembered;
    if (const std::optional<std::int64_t> stored = Defaults::read(prefs::kSelectedGameAppID)) {
        // The setting is a wider signed number; one outside the app id range is ignored, since the
        // cast would turn it into another id.
        if (*stored >= 0 && *stored <= std::numeric_limits<std::uint32_t>::max()) {
            remembered = static_cast<std::uint32_t>(*stored);
        }
    }
    std::optional<SteamGame> choice;
    // The current game is looked up again by id, so the copy takes over fresh fields from the
    // list. The remembered id counts only when there is no current game or the list no longer
    // holds it.
    if (const SteamGame* current = optimizerGame_ ? find(optimizerGame_->appID) : nullptr) {
        choice = *current;
    } else if (const SteamGame* kept = remembered ? find(*remembered) : nullptr) {
        choice = *kept;
    } else if (const SteamGame* first = firstChoice()) {
        choice = *first;
    }
    // With an empty list the choice is empty, which also removes the stored id.
    setOptimizerGame(std::move(choice));
}

}  // namespace tolvane::app
