/*
 * Reads the app's JSON state files, replaces them atomically, and keeps the bytes of whatever
 * could not be used. readDocument() moves a bad file to a free aside name, while the copy
 * functions leave the original where it is. What the user should hear about goes into one list,
 * which takeSetAside() empties folder by folder and setAsideBanner() turns into a sentence.
 * SetAsideNotices is signalled after an entry has been stored, so whoever reacts to it finds the
 * entry there.
 */
#include "app/files/StateFiles.h"

#include <QLoggingCategory>

#include <mutex>
#include <set>
#include <system_error>
#include <tuple>
#include <utility>

#include "app/files/SetAsideNotices.h"
#include "app/files/StateFileWrites.h"
#include "core/files/WholeFile.h"
#include "core/json/JsonReader.h"
#include "core/patchers/AsideCopy.h"
#include "core/patchers/FileSystem.h"

Q_LOGGING_CATEGORY(storeFilesLog, "tolvane.store.files")

namespace tolvane::app::statefiles {

namespace fs = std::filesystem;

namespace {

constexpr unsigned kNewFileMode = 0644;

QString pathText(const fs::path& path) { return QString::fromStdString(path.string()); }

// Guards both setAsideFiles and toldSetAside. It is not recursive, so nothing may call
// rememberSetAside() while holding it.
std::mutex setAsideMutex;
std::vector<SetAsideFile> setAsideFiles;
std::set<std::tuple<fs::path, std::string, fs::path>> toldSetAside;

void rememberSetAside(SetAsideFile setAside) {
    {
        const std::lock_guard<std::mutex> guard(setAsideMutex);
        setAsideFiles.push_back(std::move(setAside));
    }
    // Emitted after the inner block has released the mutex: a directly connected slot may call
    // takeSetAside(), which locks it again and would otherwise deadlock.
    emit SetAsideNotices::shared().fileSetAside();
}

// Compares path text only, without touching the disk or resolving links. For the folder /a/b, the
// file /a/b/c.json gives "c.json" and lies in it; /a/x.json gives "../x.json" and does not. An
// absolute and a relative path give an empty result, which counts as outside.
bool liesIn(const fs::path& file, const fs::path& folder) {
    const fs::path relative = file.lexically_normal().lexically_relative(folder.lexically_normal());
    return !relative.empty() && *relative.begin() != "..";
}

}  // namespace

void moveAside(const fs::path& file, const std::string& reason) {
    const fs::path aside = patchers::freeAsideName(file, patchers::localFileSystem());
    const QString why = QString::fromStdString(reason);
    try {
        patchers::localFileSystem().replace(file, aside);
        qCWarning(storeFilesLog).noquote() << pathText(file) << why << "- moved aside to" << pathText(aside);
    } catch (const fs::filesystem_error& error) {
        qCWarning(storeFilesLog).noquote() << pathText(file) << why << "- could not move it aside:" << error.what();
    }
    rememberSetAside({file, reason, aside});
}

// The reason is worded to follow the file's name, as in "library.json is not UTF-8 text", because
// setAsideBanner() joins the two with a space.
std::string unreadableReason(const fs::filesystem_error& error) {
    if (error.code() == std::errc::illegal_byte_sequence) return "is not UTF-8 text";
    if (error.code() == std::errc::is_a_directory) return "is a folder, not a file";
    return "cannot be read (" + error.code().message() + ")";
}

std::vector<SetAsideFile> takeSetAside(const fs::path& folder) {
    const std::lock_guard<std::mutex> guard(setAsideMutex);
    std::vector<SetAsideFile> taken;
    // Entries are copied out and erased under one lock, so two callers can't both get the same
    // one.
    std::erase_if(setAsideFiles, [&](const SetAsideFile& entry) {
        if (!liesIn(entry.file, folder)) return false;
        taken.push_back(entry);
        return true;
    });
    return taken;
}

void tellSetAside(const SetAsideFile& setAside) {
    {
        const std::lock_guard<std::mutex> guard(setAsideMutex);
        // The key is file, reason and copy; leftAsItIs plays no part. takeSetAside() doesn't clear
        // this set, so an entry already shown is not stored again when its reader reports it once
        // more.
        if (!toldSetAside.emplace(setAside.file, setAside.reason, setAside.copy).second) return;
    }
    rememberSetAside(setAside);
}

std::string setAsideBanner(const std::vector<SetAsideFile>& files, const fs::path& home) {
    std::string items;
    bool usualCopies = false;
    for (const SetAsideFile& each : files) {
        if (!items.empty()) items += "; ";
        items +=
            (liesIn(each.file, home) ? each.file.lexically_relative(home) : each.file).string() + " " + each.reason;
        const std::string copyName = each.copy.filename().string();
        // Checked first, so a file left in place never brings on the closing sentence about a new
        // file, even if its copy has the usual aside name.
        if (each.leftAsItIs) {
            items += ", so it was left as it is, ";
            items += copyName.empty() ? "with a copy beside it" : "with a copy beside it as " + copyName;
        } else if (copyName.empty() || copyName.starts_with(each.file.filename().string() + ".unreadable-")) {
            // An unknown copy counts as a usual one. The flag lets a single closing sentence serve
            // all such files instead of repeating it for each.
            usualCopies = true;
        } else {
            items += " (a copy was kept as " + copyName + ")";
        }
    }
    std::string banner = "Some of Tolvane's files could not be read: " + items + ".";
    if (usualCopies) {
        banner +=
            " Each was kept beside the new one, under its name followed by \u201C.unreadable-\u201D and the time.";
    }
    return banner;
}

namespace {

// The copy, and whether it was made now.
std::optional<patchers::AsideCopy> copyAsideOnce(const fs::path& file, const std::string& reason) {
    try {
        patchers::AsideCopy copy = patchers::copyAsideOnce(file, patchers::localFileSystem());
        // When an earlier copy is reused nothing is logged, so reading the same damaged file again
        // doesn't fill the log.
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

// Adds nothing to the set-aside list, unlike copyAsideAndTell(); a caller that wants the user told
// does so itself.
std::optional<fs::path> copyAside(const fs::path& file, const std::string& reason) {
    const auto copy = copyAsideOnce(file, reason);
    if (!copy) return std::nullopt;
    return copy->file;
}

void copyAsideAndTell(const fs::path& file, const std::string& reason) {
    const auto copy = copyAsideOnce(file, reason);
    if (copy && copy->madeNow) rememberSetAside({file, reason, copy->file});
}

void copyAside(const fs::path& file, std::size_t dropped) {
    const std::string reason = "has " + std::to_string(dropped) + " unreadable entries";
    // Only the log gets the longer text. With 3 dropped entries it says "has 3 unreadable entries
    // - kept the others", while the banner's reason stops at "entries".
    const auto copy = copyAsideOnce(file, reason + " - kept the others");
    if (copy && copy->madeNow) rememberSetAside({file, reason, copy->file});
}

std::optional<json::JsonValue> readDocument(const fs::path& file) {
    patchers::FileSystem& files = patchers::localFileSystem();
    if (!files.exists(file)) return std::nullopt;
    std::error_code error;
    const std::uintmax_t size = fs::file_size(file, error);
    // The size is checked before the file is read into memory. Exactly 16777216 bytes still pass;
    // one more is moved aside. If the size can't be told, readText() is tried anyway and its
    // exception supplies the reason.
    if (!error && size > kLargestStateFile) {
        moveAside(file, "is larger than Tolvane's files can be (" + std::to_string(size) + " bytes)");
        return std::nullopt;
    }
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
    // A member of a local is not moved implicitly on return, so without std::move the whole
    // document would be copied.
    return std::move(parsed.value);
}

std::optional<std::string> replaceFile(const fs::path& file, std::string_view bytes) {
    std::error_code ignored;
    // A failure here is ignored because the write below then fails too, and its error is the one
    // returned.
    fs::create_directories(file.parent_path(), ignored);
    patchers::FileSystem& files = patchers::localFileSystem();
    try {
        // The mode is read from the existing file before it is replaced; kNewFileMode applies only
        // when there is none to read.
        files.writeAtomically(file, bytes, files.permissions(file).value_or(kNewFileMode));
        return std::nullopt;
    } catch (const fs::filesystem_error& error) {
        return error.code().message();
    }
}

bool writeFile(const fs::path& file, const std::string& bytes) { return StateFileWrites::shared().write(file, bytes); }

}  // namespace tolvane::app::statefiles
