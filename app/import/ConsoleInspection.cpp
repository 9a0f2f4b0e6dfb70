/*
 * Turns the emulation library's answers about a file or folder into a console game record.
 * inspectConsoleTarget asks the library and passes the answers to consoleInspectionOf, which a
 * caller that already holds answers can use directly. makeConsoleImportResult then builds the game
 * record and its messages, with an inspection or without one.
 */
#include "app/import/ConsoleInspection.h"

#include <chrono>

#include "app/zentaris/BootQuestions.h"
#include "core/text/AsciiCase.h"
#include "core/text/WhiteSpace.h"

namespace tolvane::app::importer {

namespace fs = std::filesystem;

namespace {

// The planner's hardware advice is not used here: fixed values keep the answer the same on every machine.
constexpr std::uint32_t kPlanMemoryGB = 16;
constexpr bool kPlanAppleSilicon = true;

}  // namespace

std::optional<ConsoleInspection> inspectConsoleTarget(const fs::path& item) {
    return consoleInspectionOf(item, emulation::askInspectAndPlan(emulation::ZentarisLibrary::linked(), item.string(),
                                                                  kPlanMemoryGB, kPlanAppleSilicon));
}

std::optional<ConsoleInspection> consoleInspectionOf(const fs::path& item,
                                                     const emulation::ZentInspectAndPlan& answers) {
    const std::optional<emulation::ZentBootloaderPlan>& plan = answers.plan;
    // These two checks keep the promise that systemID is never empty or "unknown", and they make
    // the dereferences of the plan and its system ID below valid.
    if (!plan || plan->error) return std::nullopt;
    if (!plan->system_id || plan->system_id->empty() || *plan->system_id == "unknown") return std::nullopt;

    ConsoleInspection inspection;
    inspection.systemID = *plan->system_id;
    // A folder counts as recognised on the plan's word alone. A file needs an explicit yes from
    // the inspector; a missing inspection or flag counts as no.
    if (plan->is_directory.value_or(false)) {
        inspection.detectedByMagic = true;
    } else {
        const std::optional<emulation::ZentRomInspection>& file = answers.inspection;
        inspection.detectedByMagic = file && file->detected_by_magic.value_or(false);
    }
    // A title of nothing but white space trims to empty and gives way to the cleaned file name,
    // just as a missing one does.
    const std::string_view title = plan->title ? text::trimUnicodeWhiteSpace(*plan->title) : std::string_view();
    inspection.title = !title.empty() ? std::string(title)
                                      : cleanDisplayTitle(stripCompoundArchiveExtension(item.filename().string()));
    inspection.systemName = plan->system_name ? *plan->system_name : text::asciiUppercased(*plan->system_id);
    if (plan->game_id && !plan->game_id->empty()) inspection.gameID = plan->game_id;
    inspection.bootPath = answers.entry ? *answers.entry : item.string();
    return inspection;
}

ImportResult makeConsoleImportResult(const fs::path& item, const std::string& sourceExtension,
                                     const std::string& notePrefix,
                                     const std::optional<ConsoleInspection>& inspection) {
    ImportedGame game;
    game.kind = ImportedGameKind::consoleGame;
    game.addedAt = std::chrono::system_clock::now();
    std::string systemName = "Console";
    if (inspection) {
        game.title = inspection->title;
        game.targetPath = inspection->bootPath;
        // With an inspection the system ID is stored here and the sourceExtension parameter goes
        // unused; only the fallback below keeps the file's own extension.
        game.sourceExtension = inspection->systemID;
        game.consoleSystemID = inspection->systemID;
        systemName = inspection->systemName;
        game.consoleGameID = inspection->gameID;
    } else {
        game.title = cleanDisplayTitle(item.stem().string());
        game.targetPath = item.string();
        game.sourceExtension = sourceExtension;
    }
    game.consoleSystemName = systemName;
    const fs::path boot(game.targetPath);
    game.workingDirectory = boot.parent_path().string();
    // With the prefix "Console ROM", game ID "AB12" and boot file disc.iso, the notes read
    // "Console ROM (AB12) · disc.iso"; without an ID the bracketed part goes.
    const std::string suffix = game.consoleGameID ? " (" + *game.consoleGameID + ")" : "";
    game.notes = notePrefix + suffix + " \u00B7 " + boot.filename().string();
    ImportResult result{std::move(game), true, {}};
    // The title is read from the result because `game` has been moved from by now.
    result.summaryMessage = "Detected " + systemName + ": \u201C" + result.game.title + "\u201D" + suffix +
                            " \u2014 ready to play in Zovavov.";
    return result;
}

}  // namespace tolvane::app::importer
