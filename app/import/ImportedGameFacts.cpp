/*
 * Maps an imported game's kind to the fixed symbols, labels and offers of its row, and its
 * progress to one badge. The badge asks the kind table first, so whether a kind shows progress is
 * decided in one place.
 */
#include "app/import/ImportedGameFacts.h"

#include "app/library/GameFacts.h"
#include "core/text/PlatformWording.h"

namespace tolvane::app::importer {

ImportedKindFacts importedKindFacts(ImportedGameKind kind) {
    switch (kind) {
    case ImportedGameKind::windowsGame: return {"gamecontroller.fill", "Windows", "Play", "play.fill", true, true};
    case ImportedGameKind::windowsInstaller:
        return {"shippingbox.fill", "Installer", "Run Installer", "arrow.down.circle.fill", true, false};
    case ImportedGameKind::macApp:
        return {"apple.logo", text::platformWordingOfFixedText("macOS Native"), "Play", "play.fill", false, true};
    case ImportedGameKind::macInstaller:
        return {"arrow.down.doc.fill", "macOS Package", "Run Installer", "arrow.down.circle.fill", false, false};
    case ImportedGameKind::consoleGame:
        return {"arcade.stick.console.fill", "Zovavov", "Play", "play.fill", false, true};
    }
    return {};
}

// The checks run by precedence: an unlocked achievement outranks a known fingerprint, and a game
// with both shows only its completion.
ImportedProgressBadge importedProgressBadge(ImportedGameKind kind, const ledger::LocalGameProgressSummary& progress) {
    if (!importedKindFacts(kind).showsProgress) return {};
    // Decided by the count rather than the percentage, so a single unlocked achievement is enough
    // however small its share.
    if (progress.unlockedCount() >= 1) {
        return {ImportedProgressKind::completion, progress.formattedPercent(),
                gamefacts::completionBarTint(progress.roundedPercent())};
    }
    if (progress.binarySHA256) return {ImportedProgressKind::verified, "Verified", PillTint::green};
    return {};
}

std::string_view progressKindName(ImportedProgressKind kind) {
    switch (kind) {
    case ImportedProgressKind::completion: return "completion";
    case ImportedProgressKind::verified: return "verified";
    // Falls out to the empty name below, which also serves a value outside the enum.
    case ImportedProgressKind::none: break;
    }
    return "";
}

}  // namespace tolvane::app::importer
