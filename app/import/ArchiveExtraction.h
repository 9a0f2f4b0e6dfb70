#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/import/ArchiveFormat.h"
#include "app/import/ImporterVocabulary.h"

namespace tolvane::app::importer {

// Where the extraction tools are looked for. The defaults are the system's places; tests point them at
// scripted tools.
struct ExtractorLocations {
    std::filesystem::path bsdtar = "/usr/bin/bsdtar";
    std::filesystem::path unzip = "/usr/bin/unzip";
    // Optional extractors: the first executable of each list is used.
    std::vector<std::filesystem::path> unar = {"/usr/bin/unar", "/usr/local/bin/unar"};
    std::vector<std::filesystem::path> unrar = {"/usr/bin/unrar", "/usr/local/bin/unrar"};
    std::vector<std::filesystem::path> sevenZip = {"/usr/bin/7zz", "/usr/bin/7z", "/usr/local/bin/7zz",
                                                   "/usr/local/bin/7z"};
};

// The bounds of one tool run. A tool is stopped after `idleTimeoutSeconds` without reading or writing a
// byte, so a big archive is never taken for a stalled one; the guard stops it as soon as it has written more
// than `sizeFactor` times the archive's size (and at least `minimumByteLimit`), the disk is down to
// `minimumFreeBytes`, or it has made more than `maximumEntries` files and folders.
struct ExtractionLimits {
    double idleTimeoutSeconds = 300.0;
    std::uint64_t sizeFactor = 1000;
    std::uint64_t minimumByteLimit = 4ULL << 30;
    std::uint64_t minimumFreeBytes = 2ULL << 30;
    std::uint64_t maximumEntries = 1'000'000;
};

struct ExtractionSettings {
    ExtractorLocations tools;
    ExtractionLimits limits;
};

inline constexpr const char* kExtractionTimedOut =
    "Archive extraction timed out (password-protected or stalled archive).";

// The first of the paths that is an executable file.
std::optional<std::filesystem::path> findExecutable(const std::vector<std::filesystem::path>& candidates);

// Unpacks the archive into `destination` (an existing folder) with the format's chain of tools, stopping at
// the first that succeeds. Every attempt unpacks into a fresh hidden folder of its own, so no tool ever sees
// what an earlier one left; the winner's files are made safe (see UnpackedTree.h) and only then moved into
// the destination. Returns the error when the whole chain failed or the guard stopped a tool; the destination
// then holds nothing of this call.
std::optional<GameImportError> extractArchiveContents(const std::filesystem::path& archive,
                                                      const std::filesystem::path& destination,
                                                      DetectedArchiveFormat format,
                                                      const ExtractionSettings& settings = {});

}  // namespace tolvane::app::importer
