/*
 * Checks the settings file before QSettings opens it, and moves or copies it aside when it is
 * damaged. The checks run from the cheapest to the closest: the kind of file, its size, whether it
 * can be read, the form of its lines, then each value. The first one that calls for a move ends
 * the run. Both text checks share one line walker, and the value check relies on the line check
 * having passed.
 */
#include "app/settings/SettingsFile.h"

#include <QLoggingCategory>
#include <QStandardPaths>

#include <functional>
#include <optional>
#include <string>

#include "app/files/StateFiles.h"
#include "core/files/WholeFile.h"
#include "core/patchers/FileSystem.h"

Q_LOGGING_CATEGORY(settingsFileLog, "tolvane.settings.file")

namespace tolvane::app::Defaults {

namespace fs = std::filesystem;

// The folder and file name must match the organisation and application that Defaults opens, or the
// checks would look at a different file.
fs::path settingsFile() {
    return fs::path(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation).toStdString()) / "Tolvane" /
           "Tolvane Studio.conf";
}

namespace {

// Whether `reads` holds for every line of the text other than blank lines and comments, its line break left off.
bool everyLineReads(std::string_view text, const std::function<bool(std::string_view)>& reads) {
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // The last line may lack a line break; it then runs to the end of the text and is checked
        // like the others.
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (line.ends_with('\r')) line.remove_suffix(1);
        start = end + 1;
        if (line.empty() || line.front() == ';' || line.front() == '#') continue;
        if (!reads(line)) return false;
    }
    return true;
}

// A backslash takes the next character with it, so the inner quote of "a\"b" does not close the
// text. A quote still open at the end, or a backslash as the last character, means the value was
// cut off.
bool valueReadsWhole(std::string_view value) {
    bool quoted = false;
    for (std::size_t at = 0; at < value.size(); ++at) {
        if (value[at] == '\\') {
            if (++at == value.size()) return false;  // continued onto the next line
        } else if (value[at] == '"') {
            quoted = !quoted;
        }
    }
    if (quoted) return false;
    const std::size_t start = value.find_first_not_of(" \t");
    // QSettings writes a text that begins with "@" as "@@".
    const std::string_view rest = start == std::string_view::npos ? std::string_view() : value.substr(start);
    // "@ByteArray(abc)" passes and "@ByteArray(abc" fails, since its last character other than a
    // blank must be the closing bracket. "@@name(" is plain text.
    const bool typed = rest.starts_with('@') && !rest.starts_with("@@") && rest.find('(') != std::string_view::npos;
    return !typed || value.find_last_not_of(" \t") == value.rfind(')');
}

// A settings file that is a link to a file outside its folder becomes a file of its own with the same content,
// as every other file the application rewrites does at its next write: QSettings would write through the link.
void replaceOutsideLink(const fs::path& file) {
    std::error_code error;
    const fs::path target = fs::canonical(file, error);
    // Both folders are compared in resolved form, so a settings folder that is itself reached
    // through a link does not count as outside. A link that leads nowhere is left alone.
    if (error || target.parent_path() == fs::canonical(file.parent_path(), error)) return;
    const std::optional<std::string> text = files::readWholeFile(target);
    if (!text) return;
    if (statefiles::replaceFile(file, *text)) return;
    qCInfo(settingsFileLog).noquote() << QString::fromStdString(file.string()) << "linked to"
                                      << QString::fromStdString(target.string())
                                      << "- now a file of its own, and the linked file is left as it was";
}

}  // namespace

bool readsAsSettings(std::string_view text) {
    return everyLineReads(text, [](std::string_view line) {
        // The walker skips empty lines, so front() and back() have a character to read.
        return (line.front() == '[' && line.back() == ']') || line.find('=') != std::string_view::npos;
    });
}

bool holdsOnlyWholeValues(std::string_view text) {
    return everyLineReads(text, [](std::string_view line) {
        // Splits at the first "=", so "a=b=c" has the value "b=c". Lines without one pass, as
        // readsAsSettings has already judged them.
        const std::size_t equals = line.find('=');
        return equals == std::string_view::npos || valueReadsWhole(line.substr(equals + 1));
    });
}

void setAsideDamagedSettingsFile() {
    const fs::path file = settingsFile();
    std::error_code error;
    if (fs::is_symlink(fs::symlink_status(file, error))) replaceOutsideLink(file);
    // Asked again because the link may just have become a regular file. A missing file ends the
    // check here.
    const fs::file_status status = fs::symlink_status(file, error);
    if (error || !fs::exists(status)) return;
    if (fs::is_directory(status)) return statefiles::moveAside(file, "is a folder, not a file");
    // The size is asked before reading so that a huge file is never loaded. Exactly 4194304 bytes
    // still passes, and a failed size query leaves the verdict to the read below.
    const std::uintmax_t size = fs::file_size(file, error);
    if (!error && size > kLargestSettingsFile) {
        return statefiles::moveAside(file, "is larger than settings can be (" + std::to_string(size) + " bytes)");
    }
    std::string text;
    try {
        text = patchers::localFileSystem().readText(file);
    } catch (const fs::filesystem_error& failure) {
        return statefiles::moveAside(file, statefiles::unreadableReason(failure));
    }
    if (!readsAsSettings(text)) return statefiles::moveAside(file, "is not a settings file");
    if (!holdsOnlyWholeValues(text)) {
        statefiles::copyAsideAndTell(file, "holds values cut off partway, so only the ones that read were kept");
    }
}

}  // namespace tolvane::app::Defaults
