#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/import/ImportedGame.h"
#include "core/catalogue/PerGameOverride.h"
#include "core/json/JsonValue.h"
#include "core/model/BenchmarkReport.h"
#include "core/telemetry/RunSessionRecord.h"

// The store's three histories in the support folder: compact JSON with "/" written as "\/", members in each
// record's field order, dates as seconds since 2001-01-01 UTC. Readers accept any member order and both slash
// forms.
namespace tolvane::app::storefiles {

inline constexpr const char* kBenchmarkHistoryFile = "benchmark-history.json";
inline constexpr const char* kRunHistoryFile = "telemetry-history.json";
inline constexpr const char* kGameOverridesFile = "game-overrides.json";
inline constexpr const char* kImportedGamesFile = "imported-games.json";
inline constexpr std::size_t kBenchmarkHistoryLimit = 25;

using GameOverrides = std::map<std::uint32_t, catalogue::PerGameOverride>;

// Moves the file to its aside name and logs why; a file that will be replaced by what decoded of it.
void moveAside(const std::filesystem::path& file, const std::string& reason);
// Copies the file to its aside name and logs why, unless an earlier copy holds the same bytes; the copy, or
// absent (logged) when it could not be made.
std::optional<std::filesystem::path> copyAside(const std::filesystem::path& file, const std::string& reason);
// Copies the file aside, logging how many entries could not be read: the good entries stay in use, and the bad
// ones are not lost when the next write replaces the file.
void copyAside(const std::filesystem::path& file, std::size_t dropped);

// A state file moved or copied aside since the last takeSetAside(), and why, in words for the user.
struct SetAsideFile {
    std::filesystem::path file;
    std::string reason;
    friend bool operator==(const SetAsideFile&, const SetAsideFile&) = default;
};
// Takes the files set aside that lie in `folder`, in the order they were set aside; the others stay.
std::vector<SetAsideFile> takeSetAside(const std::filesystem::path& folder);

// Why a file could not be read, in words for the user: not UTF-8, a folder in the way, the system's error.
std::string unreadableReason(const std::filesystem::filesystem_error& error);

// The file's document; absent when there is no file. A file that cannot be read or does not parse as JSON
// is moved aside and logged before anything new can replace it, and yields absent too.
std::optional<json::JsonValue> readDocument(const std::filesystem::path& file);

// Each list decodes entry by entry: the good entries are kept. A document of the wrong shape is moved
// aside; a list with bad entries is copied aside, so the next write does not lose them for good.
std::vector<model::BenchmarkReport> loadBenchmarkHistory(const std::filesystem::path& file);
std::vector<telemetry::RunSessionRecord> loadRunHistory(const std::filesystem::path& file);
// The flat array that alternates an application id and that game's override object.
GameOverrides loadGameOverrides(const std::filesystem::path& file);
std::vector<importer::ImportedGame> loadImportedGames(const std::filesystem::path& file);

std::string encodeBenchmarkHistory(const std::vector<model::BenchmarkReport>& history);
std::string encodeRunHistory(const std::vector<telemetry::RunSessionRecord>& history);
std::string encodeGameOverrides(const GameOverrides& overrides);
// The imported games are written indented, with the members of every object sorted by name.
std::string encodeImportedGames(const std::vector<importer::ImportedGame>& games);

// Creates the folder when missing and replaces the file atomically through the one writer (flushed, its size
// read back, the folder flushed), keeping its permission bits; the system's account of a failure, after which
// the old file stays whole, or absent when the file holds the bytes.
std::optional<std::string> replaceFile(const std::filesystem::path& file, std::string_view bytes);

// A state file of the app: replaceFile, with a failure logged, told and kept for a retry (StateFileWrites).
bool writeFile(const std::filesystem::path& file, const std::string& bytes);

}  // namespace tolvane::app::storefiles
