#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "app/import/ImporterVocabulary.h"
#include "app/zentaris/ZentarisRecords.h"

namespace tolvane::app::importer {

// What the emulation library says of a file or game folder that it knows as a console game.
struct ConsoleInspection {
    std::string systemID;  // never empty, never "unknown"
    std::string systemName;
    std::string title;
    std::optional<std::string> gameID;  // absent when the library found none or an empty one
    bool detectedByMagic = false;       // an unpacked game folder, or a file recognised by its content
    std::string bootPath;               // the file to boot: the plan's boot entry, else the item itself

    friend bool operator==(const ConsoleInspection&, const ConsoleInspection&) = default;
};

// Asks the library's boot planner and file inspector about the item, at once; absent when the item is no
// console game the library knows. Blocks while the library reads the item.
std::optional<ConsoleInspection> inspectConsoleTarget(const std::filesystem::path& item);
// What the library's answers about the item say of it as a console game; absent when they name no console game
// the library knows.
std::optional<ConsoleInspection> consoleInspectionOf(const std::filesystem::path& item,
                                                     const emulation::ZentInspectAndPlan& answers);

// The console game record of an item, linked in place: from the inspection given, else from the file name alone
// ("Console" as the system). Never fails.
ImportResult makeConsoleImportResult(const std::filesystem::path& item, const std::string& sourceExtension,
                                     const std::string& notePrefix, const std::optional<ConsoleInspection>& inspection);

}  // namespace tolvane::app::importer
