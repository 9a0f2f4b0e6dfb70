#pragma once

#include <QString>

#include <optional>
#include <string>
#include <string_view>

#include "app/library/ResolvedSteamGameDetails.h"
#include "app/library/SteamGame.h"
#include "core/catalogue/GameDefinition.h"

// The library page's rules that need no view: which button a card offers and which badges it shows.
namespace tolvane::app::library {

// A catalogue title whose settings file the optimizer can write.
bool isTunable(const catalogue::GameDefinition& definition);

// The first button of a catalogue card: play an installed, playable copy (tuned when the title is tunable);
// else install it, unless anti-cheat blocks the title; else no button.
enum class CataloguePrimaryButton { none, play, playTuned, install };
CataloguePrimaryButton cataloguePrimaryButton(const catalogue::GameDefinition& definition, const SteamGame* installed);
std::string_view title(CataloguePrimaryButton button);

// The colour name of a compatibility status's pill in the design system's palette.
std::string_view statusTint(catalogue::CompatibilityStatus status);

// A Steam game counts as running when the running game has its app id, or else when the running name is exactly
// its name (letter case counts).
bool isRunningGame(const SteamGame& game, const std::optional<SteamGame>& runningGame,
                   const std::optional<QString>& runningName);

// The status slot of a Steam game's cover: the download badge, else the running badge, else nothing.
enum class SteamStatusBadge { none, downloading, running };
SteamStatusBadge steamStatusBadge(const SteamGame& game, bool running);

// The folder holding a path: the path without its last component, as written.
QString containingFolder(const QString& path);

}  // namespace tolvane::app::library
