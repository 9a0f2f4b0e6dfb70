#pragma once

#include <QString>

#include <array>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "app/zentaris/ZentarisRecords.h"

namespace tolvane::app::consoles {

// The consoles tab's sections, in display order; a system is listed under the one its family names exactly.
inline constexpr std::array<std::string_view, 5> kGridFamilies = {"Nintendo", "PlayStation", "Sega", "Xbox",
                                                                  "Classic & Arcade"};

struct GridSection {
    std::string family;
    std::vector<emulation::ZentSystemEntry> systems;
};

// The shown sections: each family's systems in catalogue order that pass the ready-only switch and the filter
// (name, id, recommended core or family holds the query). A section that keeps nothing is left out.
std::vector<GridSection> gridSections(const std::vector<emulation::ZentSystemEntry>& systems,
                                      const std::set<std::string>& readySystemIDs, const QString& filterText,
                                      bool onlyReady);

// The card's title: the alias of the system id, else the catalogue's name.
QString displayName(const emulation::ZentSystemEntry& system);

// The card's core line: the recommended core while no core runs the system, "Built-In Core" for a built-in one,
// else the core's name up to " (" and its version.
QString coreSubtitle(const emulation::ZentSystemEntry& system,
                     const std::optional<emulation::ZentCoreEntry>& activeCore);

// What a click on a card does, first match: a system with a built-in demo plays it, a ready system run by a
// standalone engine launches it, a ready system opens a game file, anything else leads to the downloads.
enum class CardAction { playDemo, launchEngine, openGame, getEngine };

CardAction cardAction(const std::string& systemID, bool ready,
                      const std::optional<emulation::ZentCoreEntry>& activeCore);
QString actionWord(CardAction action);

// The built-in demo a card plays: the Game Boy Color card plays the Game Boy's.
QString demoKey(const std::string& systemID);

// The banner of "Get Engine" on a system.
QString downloadOptionsBanner(const emulation::ZentSystemEntry& system);

}  // namespace tolvane::app::consoles
