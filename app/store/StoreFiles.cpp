/*
 * Loads and saves the store's JSON state files without letting damaged content vanish silently.
 * Loading goes through readDocument, then a check that the document is an array, then a decode of
 * each entry; a file that fails as a whole is moved aside, one with some bad entries is copied
 * aside. Both paths note the file in a mutex-guarded list that takeSetAside later drains for the
 * user. Saving is split in two: the encoders only produce text, and replaceFile or writeFile puts
 * it on disk.
 */
#include "app/store/StoreFiles.h"

#include <QLoggingCategory>

#include <functional>
#include <mutex>
#include <system_error>
#include <utility>

#include "app/store/StateFileWrites.h"
#include "core/files/WholeFile.h"
#include "core/json/JsonReader.h"
#include "core/json/JsonWriter.h"
#include "core/model/JsonDecoding.h"
#include "core/patchers/AsideCopy.h"
#include "core/patchers/FileSystem.h"

Q_LOGGING_CATEGORY(storeFilesLog, "tolvane.store.files")

namespace tolvane::app::storefiles {

namespace fs = std::filesystem;

namespace {

constexpr model::DateForm kDates = model::DateForm::secondsSinceReferenceDate;
// Octal mode for a file that has no permission bits to keep yet: the owner may write, others may
// only read.
constexpr unsigned kNewFileMode = 0644;

json::WriteOptions fileForm() {
    json::WriteOptions options;
    options.escapeSlashes = true;
    return options;
}

QString pathText(const fs::path& path) { return QString::fromStdString(path.string()); }

// Guards setAsideFiles, which is shared by the whole process, so files can be set aside on one
// thread and taken on another.
std::mutex setAsideMutex;
std::vector<SetAsideFile> setAsideFiles;

void rememberSetAside(const fs::path& file, const std::string& reason) {
    const std::lock_guard<std::mutex> guard(setAsideMutex);
    setAsideFiles.push_back({file, reason});
}

}  // namespace

// Failing to move the file is logged, not thrown, so loading goes on with empty data either way.
void moveAside(const fs::path& file, const std::string& reason) {
    const fs::path aside = patchers::freeAsideName(file, patchers::localFileSystem());
    const QString why = QString::fromStdString(reason);
    try {
        patchers::localFileSystem().replace(file, aside);
        qCWarning(storeFilesLog).noquote() << pathText(file) << why << "- moved aside to" << pathText(aside);
    } catch (const fs::filesystem_error& error) {
        qCWarning(storeFilesLog).noquote() << pathText(file) << why << "- could not move it aside:" << error.what();
    }
    // Recorded even when the move failed, since the user should still hear that the file was not
    // usable.
    rememberSetAside(file, reason);
}

// The phrases start with a verb because moveAside logs them straight after the file's path.
std::string unreadableReason(const fs::filesystem_error& error) {
    if (error.code() == std::errc::illegal_byte_sequence) return "is not UTF-8 text";
    if (error.code() == std::errc::is_a_directory) return "is a folder, not a file";
    return "cannot be read (" + error.code().message() + ")";
}

std::vector<SetAsideFile> takeSetAside(const fs::path& folder) {
    const std::lock_guard<std::mutex> guard(setAsideMutex);
    std::vector<SetAsideFile> taken;
    // The predicate copies a matching entry before it is erased, so removing and collecting happen
    // in one pass under one lock. The folder must equal the file's parent path exactly; files in
    // subfolders do not match and stay for another call.
    std::erase_if(setAsideFiles, [&](const SetAsideFile& entry) {
        if (entry.file.parent_path() != folder) return false;
        taken.push_back(entry);
        return true;
    });
    return taken;
}

namespace {

// The copy, and whether it was made now.
std::optional<patchers::AsideCopy> copyAsideOnce(const fs::path& file, const std::string& reason) {
    try {
        patchers::AsideCopy copy = patchers::copyAsideOnce(file, patchers::localFileSystem());
        // A copy that already existed is returned without logging, so loading the same damaged
        // file again does not repeat the warning.
        if (copy.madeNow) {
            qCWarning(storeFilesLog).noquote()
                << pathText(file) << QString::fromStdString(reason) << "- copied it to" << pathText(copy.file);
        }
        return copy;
    } catch (const fs::filesystem_error& error) {
        qCWarning(storeFilesLog).noquote()
            << pathText(file) << QString::fromStdString(reason) << "- the copy aside failed:" << error.what();
        return std::nullopt;
    }
}

}  // namespace

// Unlike the overload that takes a count, this one does not add the file to the set-aside list, so
// takeSetAside will not report it.
std::optional<fs::path> copyAside(const fs::path& file, const std::string& reason) {
    const auto copy = copyAsideOnce(file, reason);
    if (!copy) return std::nullopt;
    return copy->file;
}

void copyAside(const fs::path& file, std::size_t dropped) {
    const std::string reason = "has " + std::to_string(dropped) + " unreadable entries";
    // The log line gets the longer text, the user's list the shorter one.
    const auto copy = copyAsideOnce(file, reason + " - kept the others");
    // Only a fresh copy is remembered, so the user is not told again at each start about the same
    // bad bytes.
    if (copy && copy->madeNow) rememberSetAside(file, reason);
}

namespace {

// The array of a list file, or absent (the file moved aside) when the document is not an array.
const json::JsonValue::Array* listOf(const fs::path& file, const std::optional<json::JsonValue>& document) {
    // No document means either that no file exists or that readDocument has already moved it
    // aside, so there is nothing more to do here.
    if (!document) return nullptr;
    const json::JsonValue::Array* list = document->as_array();
    if (list == nullptr) moveAside(file, "is not a JSON array");
    return list;
}

// Decodes entry by entry and derives the loss from the sizes: with 5 entries of which 2 fail, 3
// records are returned and copyAside is told 2. An empty array gives 0 records for 0 entries, so
// nothing is copied.
template <typename Record>
std::vector<Record> loadList(const fs::path& file, const std::function<Record(const json::JsonValue&)>& decode) {
    // This local must stay alive through the loop, because list points into it.
    const std::optional<json::JsonValue> document = readDocument(file);
    const json::JsonValue::Array* list = listOf(file, document);
    std::vector<Record> records;
    if (list == nullptr) return records;
    for (const json::JsonValue& entry : *list) {
        if (auto record = model::decodeOrAbsent(entry, decode)) records.push_back(std::move(*record));
    }
    if (records.size() < list->size()) copyAside(file, list->size() - records.size());
    return records;
}

template <typename Record>
std::string encodeList(const std::vector<Record>& records) {
    json::JsonValue list = json::JsonValue::array();
    for (const Record& record : records) list.push(record.toJson(kDates));
    return list.to_json_string(fileForm());
}

}  // namespace

std::optional<json::JsonValue> readDocument(const fs::path& file) {
    patchers::FileSystem& files = patchers::localFileSystem();
    // Tested first so that a missing file, normal on a first start, is not treated as unreadable
    // and moved aside.
    if (!files.exists(file)) return std::nullopt;
    std::string text;
    try {
        text = files.readText(file);
    } catch (const fs::filesystem_error& error) {
        moveAside(file, unreadableReason(error));
        return std::nullopt;
    }
    json::ParseResult parsed = json::parse_json(text);
    if (!parsed.ok()) {
        moveAside(file, "is not JSON (" + parsed.error + ")");
        return std::nullopt;
    }
    return std::move(parsed.value);
}

std::vector<model::BenchmarkReport> loadBenchmarkHistory(const fs::path& file) {
    return loadList<model::BenchmarkReport>(
        file, [](const json::JsonValue& entry) { return model::BenchmarkReport::fromJson(entry, kDates); });
}

std::vector<telemetry::RunSessionRecord> loadRunHistory(const fs::path& file) {
    return loadList<telemetry::RunSessionRecord>(
        file, [](const json::JsonValue& entry) { return telemetry::RunSessionRecord::fromJson(entry, kDates); });
}

GameOverrides loadGameOverrides(const fs::path& file) {
    const std::optional<json::JsonValue> document = readDocument(file);
    const json::JsonValue::Array* list = listOf(file, document);
    GameOverrides overrides;
    if (list == nullptr) return overrides;
    // Rounds up so that a trailing id without its object counts as a lost pair: 5 elements give 3
    // pairs, while the loop below visits only 2.
    std::size_t pairs = (list->size() + 1) / 2;
    for (std::size_t index = 0; index + 1 < list->size(); index += 2) {
        const std::optional<std::uint32_t> appID = (*list)[index].as_u32();
        const std::optional<double> number = (*list)[index].as_number();
        // The id must be a whole number that survives the conversion unchanged; otherwise the pair
        // is skipped and counted as lost below.
        if (!appID || *number != static_cast<double>(*appID)) continue;
        auto entry = model::decodeOrAbsent((*list)[index + 1], catalogue::PerGameOverride::fromJson);
        // When an id appears twice, the later entry that decodes wins.
        if (entry) overrides.insert_or_assign(*appID, std::move(*entry));
    }
    // Compares distinct ids with pairs, so a repeated id also counts: two valid pairs for one id
    // leave 1 override out of 2 pairs, and the file is copied aside with a count of 1.
    if (overrides.size() < pairs) copyAside(file, pairs - overrides.size());
    return overrides;
}

std::vector<importer::ImportedGame> loadImportedGames(const fs::path& file) {
    return loadList<importer::ImportedGame>(file, importer::ImportedGame::fromJson);
}

std::string encodeBenchmarkHistory(const std::vector<model::BenchmarkReport>& history) { return encodeList(history); }

std::string encodeRunHistory(const std::vector<telemetry::RunSessionRecord>& history) { return encodeList(history); }

std::string encodeGameOverrides(const GameOverrides& overrides) {
    json::JsonValue list = json::JsonValue::array();
    // The map iterates by ascending id, so equal overrides give the same text whatever order they
    // were added in. The id must be pushed before its object, as loadGameOverrides reads them in
    // that order.
    for (const auto& [appID, entry] : overrides) {
        list.push(appID);
        list.push(entry.toJson());
    }
    return list.to_json_string(fileForm());
}

std::string encodeImportedGames(const std::vector<importer::ImportedGame>& games) {
    json::JsonValue list = json::JsonValue::array();
    for (const importer::ImportedGame& game : games) list.push(game.toJson());
    json::WriteOptions options = fileForm();
    options.pretty = true;
    options.sortKeys = true;
    return list.to_json_string(options);
}

std::optional<std::string> replaceFile(const fs::path& file, std::string_view bytes) {
    std::error_code ignored;
    // An error here is not reported by itself; the caller learns only of a failure of the write
    // that follows.
    fs::create_directories(file.parent_path(), ignored);
    patchers::FileSystem& files = patchers::localFileSystem();
    try {
        files.writeAtomically(file, bytes, files.permissions(file).value_or(kNewFileMode));
        return std::nullopt;
    } catch (const fs::filesystem_error& error) {
        return error.code().message();
    }
}

bool writeFile(const fs::path& file, const std::string& bytes) { return StateFileWrites::shared().write(file, bytes); }

}  // namespace tolvane::app::storefiles
