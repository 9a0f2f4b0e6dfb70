#pragma once

#include <QString>

#include <cstdint>
#include <optional>

#include "app/library/ResolvedSteamGameDetails.h"
#include "app/library/SteamGame.h"
#include "core/catalogue/GameDefinition.h"

namespace tolvane::app::home {

// The caption, metric and colour of an entry's score pill.
struct ScorePill {
    QString caption;
    QString metric;
    PillTint tint = PillTint::green;

    friend bool operator==(const ScorePill&, const ScorePill&) = default;
};

// One Steam or catalogue game as the home page shows it. The id is the entry's identity.
struct SpotlightEntry {
    std::uint32_t appID = 0;
    QString title;
    // The bottle's Steam game of the id, when Steam has it.
    std::optional<SteamGame> installedGame;
    // Points into the catalogue's fixed table; null when the catalogue does not know the id.
    const catalogue::GameDefinition* definition = nullptr;

    bool isInstalled() const { return installedGame.has_value(); }
    // Kernel anti-cheat blocks the title; a game the catalogue does not know never is.
    bool isBlocked() const;
    // Steam can start the installed game.
    bool isPlayable() const { return installedGame && installedGame->isPlayable(); }
    ScorePill score() const;
    // The catalogue's note, else the installed size, else the invitation to install.
    QString summaryText() const;
    // "Steam" without a definition, "Native macOS" for a port native to this system, else the definition's graphics
    // API.
    QString platformLabel() const;
    // The definition's engine, else the installed game's engine, else "CrossOver".
    QString engineTag() const;
    // The installed size as a file byte count; empty without an installed game or with a size of 0.
    QString sizeText() const;

    friend bool operator==(const SpotlightEntry&, const SpotlightEntry&) = default;
};

// Whether the catalogue row blocks its title.
bool isBlocked(const catalogue::GameDefinition* definition);

}  // namespace tolvane::app::home
