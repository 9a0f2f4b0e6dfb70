#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/library/ResolvedSteamGameDetails.h"
#include "app/library/SteamGame.h"
#include "core/catalogue/GameDefinition.h"
#include "core/routing/Decision.h"

// What the library's inspector offers and says for one Steam game: its one main action, the more menu, the route
// chips and reason, the Steam Cloud badge and the notes.
namespace tolvane::app::library {

struct InspectorInputs {
    SteamGame game;
    bool running = false;
    // The optimizer knows the game's settings file, and has a tuned profile.
    bool hasSettingsTarget = false;
    bool hasProfile = false;
    routing::Decision route;
    // Steam Cloud for the game as Steam stores it; absent when no state was read.
    std::optional<bool> cloudSync;
    const catalogue::GameDefinition* definition = nullptr;
    std::optional<std::string> offlineNote;
};

// Stop the running game, follow its download, or play it.
enum class InspectorAction { stop, download, play };

// The more menu's entries; `action` names what a choice does.
struct InspectorMenuItem {
    std::string_view action;
    std::string_view title;
    std::string_view symbol;

    friend bool operator==(const InspectorMenuItem&, const InspectorMenuItem&) = default;
};

struct InspectorChip {
    std::string label;
    PillTint tint = PillTint::secondary;

    friend bool operator==(const InspectorChip&, const InspectorChip&) = default;
};

struct InspectorState {
    InspectorAction action = InspectorAction::play;
    // The download's share in whole percent, when its total is known.
    std::optional<std::int64_t> downloadPercent;
    // Play writes the tuned profile first: the game has a settings file and a profile exists.
    bool optimizeOnPlay = false;
    std::vector<InspectorMenuItem> menu;
    InspectorChip engineChip;
    std::optional<InspectorChip> backendChip;
    // The route's reason, starting with a capital.
    std::string reason;
    // The game's executable, or "Auto".
    std::string detectedExecutable;
    InspectorChip cloudBadge;
    // The notes card's two texts; each absent when empty. A card with neither is not shown.
    std::optional<std::string> compatibilityNote;
    std::optional<std::string> offlineNote;
    // A line above the offline note whenever the game has a catalogue row, its note shown or not.
    bool offlineNoteDivider = false;

    bool showsNotes() const { return compatibilityNote || offlineNote; }
};

InspectorState inspectorState(const InspectorInputs& inputs);

}  // namespace tolvane::app::library
