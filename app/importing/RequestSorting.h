#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/import/ImporterVocabulary.h"
#include "app/zentaris/ZentarisRecords.h"

namespace tolvane::app::importer {

// A request of files sorted into those opened in the emulation host and those imported, each in the given order.
struct SortedRequest {
    std::vector<std::filesystem::path> direct;
    std::vector<std::filesystem::path> imports;

    friend bool operator==(const SortedRequest&, const SortedRequest&) = default;
};

// Files opened with the application whose extension sends them straight to the emulation host (".so" as well: a
// core for the host).
const ExtensionSet& consoleROMExtensions();
// Files of a drop or the add panel that are always imported, never opened in the emulation host.
const ExtensionSet& alwaysImportExtensions();
// Whether the file is one of the emulation host's core files (".so" here, ".dylib" on macOS), which the host
// installs rather than plays.
bool isCoreFile(const std::filesystem::path& item);

using BootPlanQuestion = std::function<std::optional<emulation::ZentBootloaderPlan>(const std::filesystem::path&)>;
// A drop or the add panel's choice: core files go to the host, the always-import extensions to the importer; any
// other item is asked for its boot plan, which sends a recognised console game to the host (a ".pkg" only when the
// plan's format is not ".PKG") and everything else to the importer.
SortedRequest sortImportRequest(const std::vector<std::filesystem::path>& items, const BootPlanQuestion& plan);

using MagicQuestion = std::function<bool(const std::filesystem::path&)>;
// Files opened with the application: console extensions and the consoles' boot file names go to the host, a disc
// image ("iso", "img", "cdr") when the library recognises its content, everything else to the importer.
SortedRequest sortIncomingFiles(const std::vector<std::filesystem::path>& items, const MagicQuestion& detectedByMagic);

}  // namespace tolvane::app::importer
