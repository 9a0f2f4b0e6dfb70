/*
 * Finds the desktop entry that launches a given program. The search walks the application folders
 * in the order given, reads each candidate file through the key file parser, and compares the
 * program named by the entry with the wanted one after resolving both paths. The first visible
 * match ends the search. Files that cannot be read or parsed are passed over, so failures show up
 * as an absent result.
 */
#include "core/kit/DesktopEntry.h"

#include <algorithm>
#include <set>
#include <system_error>

#include "core/files/WholeFile.h"

namespace tolvane::kit {

namespace fs = std::filesystem;

namespace {

// Entries lie at most this deep below an applications folder (vendor folders such as "kde4/").
constexpr int kDeepestEntry = 3;
// A launcher is a few kilobytes; anything far larger is no desktop entry.
constexpr std::size_t kLargestEntryFile = 1 << 20;

std::string_view trimmedSpaces(std::string_view text) {
    const std::size_t first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// The string escapes of a value: "\s", "\n", "\t", "\r" and "\\". Any other backslash stays, for the quoting
// rules of the key that reads it.
std::string unescaped(std::string_view value) {
    // Pairs are consumed left to right, so two backslashes followed by s yield a backslash and an
    // s, not a space. A backslash at the very end is kept.
    std::string out;
    out.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '\\' || i + 1 == value.size()) {
            out += value[i];
            continue;
        }
        switch (value[i + 1]) {
        case 's': out += ' '; break;
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case '\\': out += '\\'; break;
        // Only the backslash is copied here; the continue leaves the next character to the
        // following round.
        default: out += value[i]; continue;
        }
        ++i;
    }
    return out;
}

std::optional<std::string> nonEmptyValue(const KeyFileGroup& group, std::string_view key) {
    const auto found = group.find(key);
    if (found == group.end() || found->second.empty()) return std::nullopt;
    return found->second;
}

// Resolving symbolic links lets two names of one file compare equal. weakly_canonical accepts
// paths whose tail does not exist; on an error the path is merely normalized as text.
fs::path resolvedPath(const fs::path& path) {
    std::error_code error;
    const fs::path resolved = fs::weakly_canonical(path, error);
    return error ? path.lexically_normal() : resolved;
}

// The entry files below the folder, in file name order.
std::vector<fs::path> entryFiles(const fs::path& folder) {
    std::vector<fs::path> files;
    std::error_code error;
    // A missing or unreadable folder sets the error, so the loop does not run and the list is
    // empty.
    fs::recursive_directory_iterator walk(folder, fs::directory_options::skip_permission_denied, error);
    for (; !error && walk != fs::recursive_directory_iterator(); walk.increment(error)) {
        // Direct children have depth 0, so files down to depth 3 are listed but directories at
        // that depth are not entered.
        if (walk.depth() >= kDeepestEntry) walk.disable_recursion_pending();
        // Kept apart from the walk's error so that one file whose type cannot be determined does
        // not end the walk.
        std::error_code typeError;
        if (walk->path().extension() == ".desktop" && walk->is_regular_file(typeError)) files.push_back(walk->path());
    }
    // Directory iteration order is unspecified; sorting makes the chosen entry repeatable.
    std::sort(files.begin(), files.end());
    return files;
}

}  // namespace

std::map<std::string, KeyFileGroup, std::less<>> parseKeyFile(std::string_view text) {
    std::map<std::string, KeyFileGroup, std::less<>> groups;
    KeyFileGroup* current = nullptr;
    std::size_t start = 0;
    while (start < text.size()) {
        const std::size_t end = std::min(text.find('\n', start), text.size());
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (line.ends_with('\r')) line.remove_suffix(1);
        line = trimmedSpaces(line);
        if (line.empty() || line.front() == '#') continue;
        if (line.front() == '[' && line.back() == ']') {
            // A repeated header continues the earlier group. The pointer stays good while further
            // groups are added, since map nodes do not move.
            current = &groups[std::string(line.substr(1, line.size() - 2))];
            continue;
        }
        const std::size_t equals = line.find('=');
        if (current == nullptr || equals == std::string_view::npos) continue;
        const std::string_view key = trimmedSpaces(line.substr(0, equals));
        // Drops bracketed keys such as Name[de], so just the plain key is stored.
        if (key.empty() || key.find('[') != std::string_view::npos) continue;
        // try_emplace keeps the first of duplicate keys. Trimming comes before unescaping, so a
        // leading space written as \s survives.
        current->try_emplace(std::string(key), unescaped(trimmedSpaces(line.substr(equals + 1))));
    }
    return groups;
}

std::optional<DesktopEntry> parseDesktopEntry(std::string_view text) {
    const auto groups = parseKeyFile(text);
    const auto group = groups.find("Desktop Entry");
    if (group == groups.end()) return std::nullopt;
    DesktopEntry entry;
    entry.name = nonEmptyValue(group->second, "Name");
    entry.exec = nonEmptyValue(group->second, "Exec");
    entry.tryExec = nonEmptyValue(group->second, "TryExec");
    entry.icon = nonEmptyValue(group->second, "Icon");
    // An absent value compares unequal to "true", so a missing key, or any other spelling, leaves
    // the entry visible.
    entry.hidden = nonEmptyValue(group->second, "Hidden") == "true";
    return entry;
}

std::optional<DesktopEntry> readDesktopEntry(const fs::path& file) {
    const std::optional<std::string> text = files::readWholeFile(file, kLargestEntryFile);
    if (!text) return std::nullopt;
    return parseDesktopEntry(*text);
}

// An unquoted program ends at the first blank. A quoted one may contain blanks: "/opt/My App/run"
// %U gives /opt/My App/run. Empty quotes or a missing closing quote give no program.
std::optional<std::string> execProgram(std::string_view exec) {
    const std::size_t first = exec.find_first_not_of(" \t");
    if (first == std::string_view::npos) return std::nullopt;
    if (exec[first] != '"') {
        const std::string_view rest = exec.substr(first);
        return std::string(rest.substr(0, rest.find_first_of(" \t")));
    }
    std::string program;
    for (std::size_t i = first + 1; i < exec.size(); ++i) {
        if (exec[i] == '"') return program.empty() ? std::nullopt : std::optional<std::string>(program);
        // Inside quotes a backslash makes the next character literal, so an escaped quote does not
        // end the program.
        if (exec[i] == '\\' && i + 1 < exec.size()) ++i;
        program += exec[i];
    }
    return std::nullopt;
}

std::optional<DesktopEntry> desktopEntryLaunching(const fs::path& program,
                                                  const std::vector<fs::path>& applicationFolders,
                                                  const ProgramLookup& findOnPath) {
    const fs::path wanted = resolvedPath(program);
    const auto names = [&](const std::optional<std::string>& named) {
        if (!named) return false;
        // A name containing a slash is taken as a path, anything else goes through the lookup.
        // Relative results such as bin/app are then rejected, as they would depend on the working
        // directory.
        const std::optional<fs::path> found =
            named->find('/') != std::string::npos ? std::optional<fs::path>(*named) : findOnPath(*named);
        return found && found->is_absolute() && resolvedPath(*found) == wanted;
    };
    // TryExec holds the program as it is; Exec a command line whose first argument it is.
    const auto starts = [&](const DesktopEntry& entry) {
        // Exec is tried even when TryExec names a different program; either match is enough.
        return names(entry.tryExec) || (entry.exec && names(execProgram(*entry.exec)));
    };
    // An entry stands for every later one of the same name below its folder: the user's copy of a system entry
    // replaces it, and a hidden one deletes it.
    std::set<fs::path> seen;
    for (const fs::path& folder : applicationFolders) {
        for (const fs::path& file : entryFiles(folder)) {
            // The name is recorded before the file is read, so an entry that is unreadable or
            // starts another program also blocks its namesakes in later folders. Folder order is
            // therefore precedence.
            if (!seen.insert(file.lexically_relative(folder)).second) continue;
            std::optional<DesktopEntry> entry = readDesktopEntry(file);
            if (entry && !entry->hidden && starts(*entry)) return entry;
        }
    }
    return std::nullopt;
}

}  // namespace tolvane::kit
