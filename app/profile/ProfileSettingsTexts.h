#pragma once

#include <optional>
#include <string>

#include "core/ledger/GamerLevelStatus.h"

// The gamer profile's status lines on the settings window's profile page.
namespace tolvane::app::gamer {

// "Level 12 · 340 verified pts (5/20 achievements)", the Steam level before the computed one; "Level Hidden ·
// 5/20 achievements" while the level is hidden. Numbers in plain decimal digits.
std::string profileLevelLine(const ledger::GamerLevelStatus& status, bool levelHidden);

struct LedgerLine {
    std::string text;
    // A colour name of the theme: "green" or "orange".
    std::string tint;
};

// The ledger's health: without its key the reason it cannot be verified (`keyUnavailableNote`); with rejected
// entries their count; else the sealed count, worded for this machine's keyring.
LedgerLine profileLedgerLine(const ledger::GamerLevelStatus& status,
                             const std::optional<std::string>& keyUnavailableNote);

}  // namespace tolvane::app::gamer
