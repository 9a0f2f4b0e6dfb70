#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tolvane::exe {

// The rules of one executable search. The application and the core library pick the main executable the same
// way and differ only in these rules.
struct ExecutableSearchRules {
    // Files at most this many folder levels below the install folder are seen (1: directly inside it).
    int maxFileDepth = 3;
    bool skipHiddenEntries = true;
    // Launchers ("launcher.exe", "rockstarlauncher.exe") are passed over unless they are known names.
    bool skipLaunchers = true;
    // A file whose name holds a skip word is still a candidate when its name is a known name.
    bool knownNamesBeatSkipWords = true;
    std::vector<std::string_view> skipWords;

    // The application's search.
    static ExecutableSearchRules application();
    // The core library's search: one level deeper, hidden files seen, no launcher rule, fewer skip words, and a
    // skip word excludes even a known name.
    static ExecutableSearchRules coreLibrary();
};

// The file name (as written on disk) of the executable that starts the game installed in `gameFolder`: the
// first file in walk order whose lower-cased name is one of `knownNames`, else the shallowest, then largest,
// candidate. Absent when the folder does not exist or holds no candidate.
std::optional<std::string> detectPrimaryExecutable(
    const std::filesystem::path& gameFolder, const std::vector<std::string>& knownNames,
    const ExecutableSearchRules& rules = ExecutableSearchRules::application());

}  // namespace tolvane::exe
