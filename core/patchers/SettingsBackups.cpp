/*
 * Makes, finds and restores copies of a settings file that lie in the same folder. The time in a
 * backup's name runs from year to millisecond with fixed widths, so name order can stand in for
 * age and latestBackup needs no file dates. createBackup and latestBackup must agree on the
 * ".bak-" prefix and on a form that naturalCompare can order. Restoring goes through a temporary
 * copy, so the backup remains available afterwards.
 */
#include "core/patchers/SettingsBackups.h"

#include <algorithm>
#include <ctime>
#include <system_error>

#include "core/model/Uuid.h"
#include "core/patchers/TextLines.h"

namespace tolvane::patchers {
namespace {

std::string twoDigits(int value) { return (value < 10 ? "0" : "") + decimalText(value); }

// Pads in two steps: 7 becomes "0" plus "07", 45 becomes "0" plus "45", and 123 passes unchanged.
// Values must not be negative.
std::string threeDigits(int value) { return (value < 100 ? "0" : "") + twoDigits(value); }

bool isDigit(char c) { return c >= '0' && c <= '9'; }

char foldCase(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string_view digitRun(std::string_view text, std::size_t from) {
    std::size_t end = from;
    while (end < text.size() && isDigit(text[end])) ++end;
    return text.substr(from, end - from);
}

// Compares two runs of digits by value: leading zeros do not count, then the longer run is larger.
int compareNumbers(std::string_view a, std::string_view b) {
    // A run of zeros alone becomes empty and so is smaller than any other number. Working on text
    // means a run of any length can be compared without overflow.
    const auto significant = [](std::string_view run) {
        const std::size_t first = run.find_first_not_of('0');
        return first == std::string_view::npos ? std::string_view() : run.substr(first);
    };
    const std::string_view x = significant(a);
    const std::string_view y = significant(b);
    if (x.size() != y.size()) return x.size() < y.size() ? -1 : 1;
    // With equal lengths and no leading zeros, character order is the same as numeric order.
    const int byDigits = x.compare(y);
    return byDigits < 0 ? -1 : (byDigits > 0 ? 1 : 0);
}

}  // namespace

std::string backupStamp(std::chrono::system_clock::time_point when) {
    const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(when.time_since_epoch()).count() % 1000;
    std::tm local{};
    localtime_r(&seconds, &local);
    // tm_year counts from 1900 and tm_mon from 0, hence the two corrections. A moment before 1970
    // leaves a negative remainder, which adding 1000 brings back into range, as -250 becomes 750.
    return decimalText(local.tm_year + 1900) + twoDigits(local.tm_mon + 1) + twoDigits(local.tm_mday) + "-" +
           twoDigits(local.tm_hour) + twoDigits(local.tm_min) + twoDigits(local.tm_sec) + "." +
           threeDigits(static_cast<int>(millis < 0 ? millis + 1000 : millis));
}

Path createBackup(const Path& settingsFile, FileSystem& files) {
    const std::string base = settingsFile.filename().string() + ".bak-" + backupStamp(std::chrono::system_clock::now());
    const Path folder = settingsFile.parent_path();
    Path candidate = folder / base;
    // The stamp is taken once, so retries keep it and change just the counter. A refused copy
    // means that the name is taken; testing for the name first would leave a gap in which another
    // writer could claim it.
    for (int counter = 1; !files.copyExclusively(settingsFile, candidate); ++counter) {
        candidate = folder / (base + "-" + decimalText(counter));
    }
    return candidate;
}

int naturalCompare(std::string_view a, std::string_view b) {
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < a.size() && j < b.size()) {
        if (isDigit(a[i]) && isDigit(b[j])) {
            const std::string_view x = digitRun(a, i);
            const std::string_view y = digitRun(b, j);
            // Equal values such as "007" and "7" do not decide the order, and each side then
            // advances by its own length. Different names can therefore compare as 0.
            if (const int order = compareNumbers(x, y); order != 0) return order;
            i += x.size();
            j += y.size();
            continue;
        }
        const char x = foldCase(a[i]);
        const char y = foldCase(b[j]);
        // Compared as unsigned so that bytes of non-ASCII characters sort after ASCII whether or
        // not char is signed.
        if (x != y) return static_cast<unsigned char>(x) < static_cast<unsigned char>(y) ? -1 : 1;
        ++i;
        ++j;
    }
    // When one name is the beginning of the other, the longer is larger, so a backup ending in
    // "-1" ranks after the one with the bare stamp.
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    return 0;
}

std::optional<Path> latestBackup(const Path& settingsFile, FileSystem& files) {
    const std::string prefix = settingsFile.filename().string() + ".bak-";
    std::optional<std::string> newest;
    for (const std::string& name : files.list(settingsFile.parent_path())) {
        if (!name.starts_with(prefix)) continue;
        // On a tie the name listed first is kept.
        if (!newest || naturalCompare(name, *newest) > 0) newest = name;
    }
    if (!newest) return std::nullopt;
    return settingsFile.parent_path() / *newest;
}

void atomicRestore(const Path& backup, const Path& target, unsigned mode, FileSystem& files) {
    // The copy is made in the target's own folder so that replacing does not have to cross file
    // systems.
    const Path temporary = target.parent_path() / (".tolvane-restore-" + model::Uuid::random().text());
    // This check stands outside the try block: a file that already had this name is not ours and
    // must not be removed.
    if (!files.copyExclusively(backup, temporary)) {
        throw std::filesystem::filesystem_error("the restore file already exists", temporary,
                                                std::make_error_code(std::errc::file_exists));
    }
    try {
        // Failing to set permission bits does not stop the restore, since getting the contents
        // back matters more.
        try {
            files.setPermissions(temporary, mode);
        } catch (const std::filesystem::filesystem_error&) {}
        if (files.exists(target)) {
            try {
                files.setPermissions(target, 0644);
            } catch (const std::filesystem::filesystem_error&) {}
        }
        files.replace(temporary, target);
    } catch (...) {
        files.remove(temporary);
        throw;
    }
    // The contents are already back at this point. Letting the error out would make
    // restoreAfterFailedWrite report a failed restore.
    try {
        files.setPermissions(target, mode);
    } catch (const std::filesystem::filesystem_error&) {}
}

}  // namespace tolvane::patchers
