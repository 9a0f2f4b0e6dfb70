/*
 * Decides what the consoles tab shows and what its cards do, from the catalogue's systems, the
 * ready ids and the core that runs a system. The functions keep no state and only compute values
 * from their arguments. The grid is filtered into family sections first; title, core line and
 * action are then worked out per system. Two fixed tables at the top hold the demo systems and the
 * display titles.
 */
#include "app/consoles/ConsoleGrid.h"

#include <algorithm>
#include <utility>

#include "app/consoles/ConsoleQuery.h"

namespace tolvane::app::consoles {

namespace {

using emulation::ZentCoreEntry;
using emulation::ZentSystemEntry;

// A system listed here plays its demo whether or not it is ready, since the card's action tests
// this list first.
constexpr std::array<std::string_view, 5> kDemoSystems = {"gb", "gbc", "nes", "atari2600", "chip8"};

// Some consoles appear under two ids with one title, such as "gc" and "gamecube". The size is
// spelled out and must grow with the list: too many rows do not compile, while too few leave empty
// pairs that would match an empty id.
constexpr std::array<std::pair<std::string_view, std::string_view>, 36> kDisplayNames = {{
    {"gb", "Game Boy (DMG)"},
    {"gbc", "Game Boy Color"},
    {"gba", "Game Boy Advance"},
    {"nes", "NES / Famicom"},
    {"snes", "Super Nintendo (SNES)"},
    {"n64", "Nintendo 64"},
    {"gc", "Nintendo GameCube"},
    {"gamecube", "Nintendo GameCube"},
    {"wii", "Nintendo Wii"},
    {"wiiu", "Nintendo Wii U"},
    {"switch", "Nintendo Switch"},
    {"nds", "Nintendo DS / DSi"},
    {"3ds", "Nintendo 3DS"},
    {"ps1", "PlayStation (PS1)"},
    {"ps2", "PlayStation 2"},
    {"ps3", "PlayStation 3"},
    {"ps4", "PlayStation 4"},
    {"ps5", "PlayStation 5"},
    {"psp", "PlayStation Portable"},
    {"vita", "PlayStation Vita"},
    {"psvita", "PlayStation Vita"},
    {"xbox", "Xbox (Original)"},
    {"xbox360", "Xbox 360"},
    {"sms", "Sega Master System"},
    {"gg", "Sega Game Gear"},
    {"genesis", "Sega Genesis / Mega Drive"},
    {"segacd", "Sega CD"},
    {"32x", "Sega 32X"},
    {"sega32x", "Sega 32X"},
    {"saturn", "Sega Saturn"},
    {"dreamcast", "Sega Dreamcast"},
    {"chip8", "CHIP-8 / Super-CHIP"},
    {"atari2600", "Atari 2600"},
    {"pce", "PC Engine / TurboGrafx"},
    {"neogeo", "SNK Neo Geo"},
    {"arcade", "Arcade (MAME)"},
}};

bool isDemoSystem(const std::string& systemID) {
    return std::find(kDemoSystems.begin(), kDemoSystems.end(), systemID) != kDemoSystems.end();
}

bool matches(const ZentSystemEntry& system, const QString& query) {
    return query.isEmpty() || fieldHolds(system.name, query) || fieldHolds(system.id, query) ||
           fieldHolds(system.recommended_core, query) || fieldHolds(system.family, query);
}

}  // namespace

// The outer loop over families sets the section order and the inner one keeps the catalogue's. A
// system whose family is not among the grid's families appears in no section. Systems are copied,
// so the result does not depend on the catalogue staying alive.
std::vector<GridSection> gridSections(const std::vector<ZentSystemEntry>& systems,
                                      const std::set<std::string>& readySystemIDs, const QString& filterText,
                                      bool onlyReady) {
    const QString query = filterQuery(filterText);
    std::vector<GridSection> sections;
    for (const std::string_view family : kGridFamilies) {
        GridSection section{std::string(family), {}};
        for (const ZentSystemEntry& system : systems) {
            if (system.family != family) continue;
            if (onlyReady && !readySystemIDs.contains(system.id)) continue;
            if (matches(system, query)) section.systems.push_back(system);
        }
        if (!section.systems.empty()) sections.push_back(std::move(section));
    }
    return sections;
}

// The id must match exactly, case included: "gc" gives "Nintendo GameCube", and an id without a
// row falls back to the catalogue's name.
QString displayName(const ZentSystemEntry& system) {
    for (const auto& [id, name] : kDisplayNames) {
        if (id == system.id) return QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    }
    return QString::fromStdString(system.name);
}

QString coreSubtitle(const ZentSystemEntry& system, const std::optional<ZentCoreEntry>& activeCore) {
    if (!activeCore) return QString::fromStdString(system.recommended_core);
    if (activeCore->tier.find("Built-In") != std::string::npos) return QStringLiteral("Built-In Core");
    const std::string& name = activeCore->name;
    // "Foo (Bar)" with version "1.2" reads "Foo 1.2". Without " (" the search gives npos, and the
    // whole name is kept.
    const std::string shortName = name.substr(0, name.find(" ("));
    return QString::fromStdString(shortName + ' ' + activeCore->version);
}

// The order matters: "nes" plays its demo even when ready, and a standalone engine must be tested
// before the plain ready case, which would otherwise take it. A standalone core on a system that
// is not ready still leads to the downloads.
CardAction cardAction(const std::string& systemID, bool ready, const std::optional<ZentCoreEntry>& activeCore) {
    if (isDemoSystem(systemID)) return CardAction::playDemo;
    if (ready && activeCore && activeCore->tier.find("Standalone") != std::string::npos) {
        return CardAction::launchEngine;
    }
    if (ready) return CardAction::openGame;
    return CardAction::getEngine;
}

QString actionWord(CardAction action) {
    switch (action) {
    case CardAction::playDemo: return QStringLiteral("Play Demo");
    case CardAction::launchEngine: return QStringLiteral("Launch");
    case CardAction::openGame: return QStringLiteral("Open ROM");
    case CardAction::getEngine: return QStringLiteral("Get Engine");
    }
    return {};
}

// Any other id comes back unchanged, with a demo or not, so the key means something only for a
// card whose action is to play one.
QString demoKey(const std::string& systemID) {
    return systemID == "gbc" ? QStringLiteral("gb") : QString::fromStdString(systemID);
}

QString downloadOptionsBanner(const ZentSystemEntry& system) {
    return QStringLiteral("Showing in-app download options for ") + displayName(system) + QLatin1Char('.');
}

}  // namespace tolvane::app::consoles
