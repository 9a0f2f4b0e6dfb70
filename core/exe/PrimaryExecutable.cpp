/*
 * Picks the program most likely to start a game from the .exe names below its folder. The rules
 * set how deep the walk goes and which names are passed over; what remains is gathered as
 * candidates. The first candidate with a known name wins outright. Otherwise the shallowest wins,
 * and the largest among equals in depth. The result is a bare file name without its folder, or
 * absent when nothing qualifies.
 */
#include "core/exe/PrimaryExecutable.h"

#include <algorithm>
#include <cstdint>
#include <system_error>
#include <unordered_set>

#include "core/text/AsciiCase.h"

namespace tolvane::exe {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kLauncherNames[] = {"launcher.exe", "rockstarlauncher.exe"};

struct Candidate {
    std::string name;
    std::uintmax_t size = 0;
    bool isKnown = false;
    int depth = 0;
};

bool isLauncher(std::string_view lowered) {
    return std::find(std::begin(kLauncherNames), std::end(kLauncherNames), lowered) != std::end(kLauncherNames);
}

// Matches anywhere in the name, so "setup" also rejects "gamesetup.exe". The name is already
// lowercased, so the words must be lowercase too.
bool holdsSkipWord(std::string_view lowered, const ExecutableSearchRules& rules) {
    return std::any_of(rules.skipWords.begin(), rules.skipWords.end(),
                       [&](std::string_view word) { return lowered.find(word) != std::string_view::npos; });
}

}  // namespace

ExecutableSearchRules ExecutableSearchRules::application() {
    return ExecutableSearchRules{3,
                                 true,
                                 true,
                                 true,
                                 {"unins", "setup", "redist", "vcredist", "dxsetup", "crashhandler", "crashpad_handler",
                                  "unitycrashhandler", "ueprereq", "easyanticheat", "battleye", "updater",
                                  "launcherhelper", "socialclubhelper", "cefprocess", "webhelper"}};
}

// Lacks the words crashpad_handler and socialclubhelper that application() has, so programs of
// those names remain candidates here.
ExecutableSearchRules ExecutableSearchRules::coreLibrary() {
    return ExecutableSearchRules{
        4,
        false,
        false,
        false,
        {"unins", "setup", "redist", "vcredist", "dxsetup", "crashhandler", "unitycrashhandler", "ueprereq",
         "easyanticheat", "battleye", "updater", "launcherhelper", "cefprocess", "webhelper"}};
}

std::optional<std::string> detectPrimaryExecutable(const fs::path& gameFolder,
                                                   const std::vector<std::string>& knownNames,
                                                   const ExecutableSearchRules& rules) {
    std::error_code error;
    if (!fs::exists(gameFolder, error)) return std::nullopt;
    std::unordered_set<std::string> known;
    for (const std::string& name : knownNames) known.insert(text::asciiLowercased(name));

    fs::recursive_directory_iterator walk(gameFolder, fs::directory_options::skip_permission_denied, error);
    if (error) return std::nullopt;
    std::vector<Candidate> candidates;
    for (; walk != fs::recursive_directory_iterator(); walk.increment(error)) {
        if (error) break;
        const fs::directory_entry& entry = *walk;
        const std::string name = entry.path().filename().string();
        // The iterator counts from 0, so an entry directly in the game folder has depth 1.
        const int depth = walk.depth() + 1;
        if (rules.skipHiddenEntries && name.starts_with(".")) {
            // Continuing alone would skip just the entry; this also keeps the walk out of a hidden
            // folder.
            walk.disable_recursion_pending();
            continue;
        }
        // With a limit of 3, a folder at depth 2 is entered and one at depth 3 is not.
        if (depth >= rules.maxFileDepth) walk.disable_recursion_pending();
        if (depth > rules.maxFileDepth) continue;
        const std::string lowered = text::asciiLowercased(name);
        if (text::asciiLowercased(entry.path().extension().string()) != ".exe") continue;
        const bool isKnown = known.contains(lowered);
        const bool passedOver = (rules.skipLaunchers && isLauncher(lowered)) || holdsSkipWord(lowered, rules);
        if (passedOver && !(isKnown && rules.knownNamesBeatSkipWords)) continue;
        std::error_code sizeError;
        const std::uintmax_t size = entry.file_size(sizeError);
        // An unreadable size counts as 0, which ranks the file last at its depth but keeps it
        // eligible.
        candidates.push_back(Candidate{name, sizeError ? 0 : size, isKnown, depth});
    }

    // Takes walk order, ignoring depth and size; the order of knownNames plays no part.
    const auto firstKnown =
        std::find_if(candidates.begin(), candidates.end(), [](const Candidate& c) { return c.isKnown; });
    if (firstKnown != candidates.end()) return firstKnown->name;
    // A 5 MB program at depth 1 beats a 50 MB one at depth 2; full ties keep walk order.
    std::stable_sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        return a.depth != b.depth ? a.depth < b.depth : a.size > b.size;
    });
    if (candidates.empty()) return std::nullopt;
    return candidates.front().name;
}

}  // namespace tolvane::exe
