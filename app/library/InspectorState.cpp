/*
 * Computes everything the inspector shows for one Steam game from a single set of inputs.
 * inspectorState first picks the main action, then fills in the menu, chips, reason and notes
 * through small helpers. Nothing is kept between calls, so a change of any input needs a new call
 * to show up.
 */
#include "app/library/InspectorState.h"

#include <cctype>
#include <cmath>

#include "core/text/PlatformWording.h"

namespace tolvane::app::library {

namespace {

// The order decides: a running game offers stop even while it is also downloading. Other install
// states all fall through to play.
InspectorAction mainAction(const InspectorInputs& inputs) {
    if (inputs.running) return InspectorAction::stop;
    if (inputs.game.installState == steam::InstallState::Downloading) return InspectorAction::download;
    return InspectorAction::play;
}

// Entries appear in the order they are pushed. Only the store page is unconditional, so the menu
// is never empty.
std::vector<InspectorMenuItem> moreMenu(const InspectorInputs& inputs, bool optimizeOnPlay) {
    std::vector<InspectorMenuItem> items;
    if (optimizeOnPlay) items.push_back({"playUnoptimized", "Play Without Optimizing", "play"});
    if (inputs.hasSettingsTarget) items.push_back({"restoreBackup", "Restore Backup", "clock.arrow.circlepath"});
    items.push_back({"openStorePage", "Open in Steam Store", "bag"});
    if (inputs.game.installFolderURL) items.push_back({"revealFolder", "Reveal Folder", "folder"});
    if (inputs.hasSettingsTarget) items.push_back({"revealConfig", "Config File", "doc.text"});
    return items;
}

// The sentence with its first letter upper-cased and the rest unchanged.
std::string sentenceCase(std::string text) {
    // toupper is undefined for negative values other than EOF, and a char may be negative for
    // bytes beyond ASCII, hence the cast to unsigned char first.
    if (!text.empty()) text[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(text[0])));
    return text;
}

// Three cases: no value read, on, and off. An absent value must not be treated as off, since it
// gets its own label.
InspectorChip cloudBadge(const std::optional<bool>& cloudSync) {
    if (!cloudSync) return {"Steam Default", PillTint::secondary};
    return *cloudSync ? InspectorChip{"Cloud Sync On \u00B7 Sentinel", PillTint::blue}
                      : InspectorChip{"Cloud Off \u00B7 Fast Launch", PillTint::green};
}

std::optional<std::string> presentText(const std::string& text) {
    if (text.empty()) return std::nullopt;
    return text;
}

}  // namespace

InspectorState inspectorState(const InspectorInputs& inputs) {
    InspectorState state;
    state.action = mainAction(inputs);
    // Filled whenever the progress is known, whatever the action, so a running game may carry a
    // percentage too. It rounds to the nearest whole: 0.456 gives 46, and 0.996 already gives 100.
    if (const std::optional<double> fraction = inputs.game.downloadProgress()) {
        state.downloadPercent = std::llround(*fraction * 100);
    }
    state.optimizeOnPlay = inputs.hasSettingsTarget && inputs.hasProfile;
    // Needs optimizeOnPlay from the line above, as the unoptimized entry is offered only when a
    // normal play would optimize.
    state.menu = moreMenu(inputs, state.optimizeOnPlay);
    state.engineChip = inputs.route.engine
                           ? InspectorChip{std::string(model::chipLabel(*inputs.route.engine)), PillTint::accent}
                           : InspectorChip{"Unavailable", PillTint::orange};
    // Without a graphics backend in the route the chip stays absent, whereas a missing engine gets
    // a visible orange chip.
    if (inputs.route.graphics) {
        state.backendChip = InspectorChip{std::string(model::chipLabel(*inputs.route.graphics)), PillTint::purple};
    }
    state.reason = sentenceCase(text::platformWording(routing::sentence(inputs.route.reason)));
    state.detectedExecutable =
        inputs.game.detectedExecutable ? inputs.game.detectedExecutable->toStdString() : std::string("Auto");
    state.cloudBadge = cloudBadge(inputs.cloudSync);
    if (inputs.definition != nullptr) state.compatibilityNote = presentText(inputs.definition->recommendedNote);
    if (inputs.offlineNote) state.offlineNote = presentText(*inputs.offlineNote);
    state.offlineNoteDivider = inputs.definition != nullptr && state.offlineNote.has_value();
    return state;
}

}  // namespace tolvane::app::library
