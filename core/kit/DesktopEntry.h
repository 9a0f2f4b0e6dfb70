#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Linux desktop entries (the ".desktop" launchers of the applications folders) and the key files they share their
// format with, such as an icon theme's index. Reading never fails: what cannot be read is absent.
namespace tolvane::kit {

// The keys of one group, their values unescaped. Localised keys ("Name[de]") are left out.
using KeyFileGroup = std::map<std::string, std::string, std::less<>>;

// The groups of a key file by name. Blank lines and lines starting with "#" are skipped, as are lines before the
// first group and lines that are neither a group header nor "key=value". Of a key given twice in a group, the
// first value stands.
std::map<std::string, KeyFileGroup, std::less<>> parseKeyFile(std::string_view text);

struct DesktopEntry {
    std::optional<std::string> name{};
    std::optional<std::string> exec{};
    std::optional<std::string> tryExec{};
    std::optional<std::string> icon{};
    bool hidden = false;  // the entry is deleted ("Hidden=true")

    friend bool operator==(const DesktopEntry&, const DesktopEntry&) = default;
};

// The "[Desktop Entry]" group of the text; absent when it has none. Empty values count as absent.
std::optional<DesktopEntry> parseDesktopEntry(std::string_view text);
std::optional<DesktopEntry> readDesktopEntry(const std::filesystem::path& file);

// The program an Exec value starts: its first argument, with the quoting of desktop entries removed. Absent for
// an empty value or an unterminated quote.
std::optional<std::string> execProgram(std::string_view exec);

// Finds a program named without a slash, as the desktop does along PATH.
using ProgramLookup = std::function<std::optional<std::filesystem::path>(const std::string&)>;

// The first entry, folder by folder and in each folder (its subfolders included) by file name, that is not hidden
// and whose Exec or TryExec program is `program`, both compared after resolving symbolic links. Of entries of the
// same name below their folders only the first counts, hidden or not.
std::optional<DesktopEntry> desktopEntryLaunching(const std::filesystem::path& program,
                                                  const std::vector<std::filesystem::path>& applicationFolders,
                                                  const ProgramLookup& findOnPath);

}  // namespace tolvane::kit
