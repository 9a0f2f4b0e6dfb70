/*
 * Guesses a game's save folder and turns titles into words or folder names. Console games are
 * looked up directly in the shared save folder. For other games a list of existing root folders is
 * built, then tried with a fixed folder for a recognised title, then by words shared between title
 * and folder name, and last come the usual save folders in the working directory. A guess is
 * returned only when the walk for non-empty files succeeds in it, so a failed guess falls through
 * to the next one.
 */
#include "core/ledger/SaveDiscovery.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <array>
#include <system_error>
#include <vector>

#include "core/paths/DriveCPath.h"
#include "core/text/UnicodeText.h"
#include "core/text/Utf8.h"
#include "core/text/WhiteSpace.h"

namespace tolvane::ledger {
namespace {

namespace fs = std::filesystem;

constexpr std::array<std::string_view, 10> kStopWords = {"the",  "of", "for", "and", "edition",
                                                         "game", "pc", "cd",  "iso", "exe"};
// Compared with the whole lower-cased folder name, not with its words, so a longer name that
// merely contains one of these is still considered.
constexpr std::array<std::string_view, 7> kNeverTaken = {"microsoft", "temp",      "steam",   "apple",
                                                         "wine",      "crossover", "packages"};
// Relative to the Windows user's folder. The order is the search order, so an earlier folder wins
// when several hold a match.
constexpr std::array<std::string_view, 4> kProfileFolders = {"AppData/Local", "AppData/Roaming", "Documents",
                                                             "Saved Games"};
constexpr std::array<std::string_view, 4> kOwnSaveFolders = {"Saves", "Save", "SaveData", "Profiles"};
// Counted in code points, not bytes, so the result can be longer than 120 bytes.
constexpr std::size_t kLongestFolderName = 120;

// Marks count as word characters so that a letter followed by a combining accent is not split in
// two.
bool isWordCharacter(char32_t codepoint) {
    return (U_GET_GC_MASK(static_cast<UChar32>(codepoint)) & (U_GC_L_MASK | U_GC_M_MASK | U_GC_N_MASK)) != 0;
}

bool contains(std::string_view text, std::string_view piece) { return text.find(piece) != std::string_view::npos; }

// Expects lower-cased text. The order matters: a title with "underground 2" may also contain
// "underground" and "speed", so the more specific test has to come first.
std::optional<std::string_view> knownTitleFolder(std::string_view lower) {
    if (contains(lower, "underground 2") || contains(lower, "speed2")) return "NFS Underground 2";
    if (contains(lower, "most wanted")) return "NFS Most Wanted";
    if (contains(lower, "carbon") && contains(lower, "speed")) return "NFS Carbon";
    if (contains(lower, "underground") && contains(lower, "speed")) return "NFS Underground";
    if (contains(lower, "gta") || contains(lower, "san andreas")) return "GTA San Andreas User Files";
    return std::nullopt;
}

// A missing path or a failed lookup yields a status for which exists() is false, so no walk is
// started.
bool holdsFiles(const fs::path& candidate) {
    std::error_code error;
    return fs::exists(fs::symlink_status(candidate, error)) && directoryHasRegularFiles(candidate);
}

std::optional<fs::path> firstHoldingFiles(std::initializer_list<fs::path> candidates) {
    for (const fs::path& candidate : candidates) {
        if (holdsFiles(candidate)) return candidate;
    }
    return std::nullopt;
}

bool isHidden(const fs::path& entry) { return entry.filename().string().starts_with('.'); }

// Returns the first fitting subfolder in directory order, which the file system decides. Only
// direct children of the root are compared; what lies deeper matters just for the check that files
// exist.
std::optional<fs::path> wordMatch(const fs::path& root, const std::set<std::string, std::less<>>& words) {
    std::error_code error;
    fs::directory_iterator entries(root, error);
    if (error) return std::nullopt;
    for (const fs::directory_entry& entry : entries) {
        if (isHidden(entry.path())) continue;
        // A separate error code per entry lets one unreadable entry be skipped without ending the
        // search.
        std::error_code typeError;
        if (!entry.is_directory(typeError) || typeError) continue;
        const std::string name = entry.path().filename().string();
        const std::string lower = text::unicodeLowercased(name);
        if (std::find(kNeverTaken.begin(), kNeverTaken.end(), lower) != kNeverTaken.end()) continue;
        std::size_t common = 0;
        for (const std::string& word : normalizedWords(name)) common += words.contains(word) ? 1 : 0;
        // Two shared words are needed unless the title has only one. "Hollow Forest" matches the
        // folder "Hollow Forest Saves" but not "Forest", while the one-word title "Hollow" accepts
        // "Hollow Deluxe". Both sides are sets, so a repeated word counts once.
        const bool matches = common >= 2 || (words.size() == 1 && common >= 1);
        if (matches && holdsFiles(entry.path())) return entry.path();
    }
    return std::nullopt;
}

// The title plays no part here: the result is a folder shared by games. The two systems named
// below try their own subfolders first and fall back to the root like the others.
std::optional<fs::path> consoleSaves(const SaveSearch& game, const fs::path& root) {
    const std::string system = text::unicodeLowercased(game.consoleSystemID.value_or(std::string()));
    if (system == "gamecube" || system == "wii") {
        if (auto found = firstHoldingFiles({root / "User" / "GC", root / "User" / "Wii"})) return found;
    }
    if (holdsFiles(root)) return root;
    return std::nullopt;
}

}  // namespace

// Lower-cases first, since the stop words are stored in lower case. "The Lost City of Zed 2" gives
// city, lost and zed: "the" and "of" are stop words, and "2" is too short.
std::set<std::string, std::less<>> normalizedWords(std::string_view title) {
    const std::string lower = text::unicodeLowercased(text::toValidUtf8(title));
    std::set<std::string, std::less<>> words;
    std::string piece;
    // Length in code points, kept apart from piece.size() because a single accented letter takes
    // several bytes and would otherwise pass as two characters.
    std::size_t pieceLength = 0;
    const auto keep = [&] {
        if (pieceLength >= 2 && std::find(kStopWords.begin(), kStopWords.end(), piece) == kStopWords.end()) {
            words.insert(piece);
        }
        piece.clear();
        pieceLength = 0;
    };
    for (std::size_t at = 0; at < lower.size();) {
        const text::DecodedChar decoded = text::decodeUtf8At(lower, at);
        if (isWordCharacter(decoded.codepoint)) {
            piece.append(lower, at, decoded.length);
            ++pieceLength;
        } else {
            keep();
        }
        at += decoded.length;
    }
    // The last word has no separator after it, so it is stored here.
    keep();
    return words;
}

// Each replaced code point becomes one underscore, so "Ace: Part 2/3" gives "Ace_ Part 2_3". Dots
// and slashes are replaced as well, which keeps the result a single path component.
std::string sanitizeFolderName(std::string_view title) {
    const std::string valid = text::toValidUtf8(title);
    std::string name;
    std::size_t characters = 0;
    for (std::size_t at = 0; at < valid.size() && characters < kLongestFolderName; ++characters) {
        const text::DecodedChar decoded = text::decodeUtf8At(valid, at);
        const char32_t c = decoded.codepoint;
        if (isWordCharacter(c) || c == U' ' || c == U'-' || c == U'_') {
            name.append(valid, at, decoded.length);
        } else {
            name += '_';
        }
        at += decoded.length;
    }
    const std::string trimmed(text::trimUnicodeWhiteSpace(name));
    return trimmed.empty() ? std::string("Game") : trimmed;
}

// Stops at the first file that counts. A failure of the walk itself is reported as no files, while
// a failure to query one entry only skips that entry. Links to directories are not followed.
bool directoryHasRegularFiles(const fs::path& folder) {
    std::error_code error;
    fs::recursive_directory_iterator walk(folder, fs::directory_options::none, error);
    if (error) return false;
    for (auto entry = walk; entry != fs::recursive_directory_iterator(); entry.increment(error)) {
        if (error) return false;
        if (isHidden(entry->path())) {
            // Skipping the entry alone would still descend into a hidden folder on the next
            // increment.
            if (entry->is_directory(error)) entry.disable_recursion_pending();
            continue;
        }
        std::error_code statError;
        if (!entry->is_regular_file(statError) || statError) continue;
        const std::uintmax_t size = entry->file_size(statError);
        // The error has to be tested along with the size, because a failed file_size returns the
        // largest value, which is above zero.
        if (!statError && size > 0) return true;
    }
    return false;
}

std::optional<fs::path> locateSaveDirectory(const SaveSearch& game, const SaveRoots& roots) {
    if (game.kind == SaveGameKind::consoleGame) return consoleSaves(game, roots.consoleSaves);

    std::vector<fs::path> candidates;
    for (const std::string_view folder : kProfileFolders) {
        if (auto found = paths::resolveInDriveC(roots.bottle / "drive_c",
                                                "users/" + roots.windowsUser + "/" + std::string(folder))) {
            candidates.push_back(*found);
        }
    }
    // Added last, so the profile folders inside the bottle are tried before it.
    if (game.kind == SaveGameKind::nativeProgram) candidates.push_back(roots.nativeDataFolder);
    std::vector<fs::path> existing;
    for (const fs::path& candidate : candidates) {
        std::error_code error;
        if (fs::exists(candidate, error)) existing.push_back(candidate);
    }

    const std::string lower = text::unicodeLowercased(game.title);
    // A recognised title whose folder is missing or has no files is not final; the word match
    // below still runs.
    if (const std::optional<std::string_view> known = knownTitleFolder(lower)) {
        for (const fs::path& root : existing) {
            if (holdsFiles(root / *known)) return root / *known;
        }
    }
    const std::set<std::string, std::less<>> words = normalizedWords(game.title);
    if (words.empty()) return std::nullopt;
    for (const fs::path& root : existing) {
        if (auto found = wordMatch(root, words)) return found;
    }
    // Tried last, and by folder name alone, since these folders already lie inside the game's own
    // directory.
    if (game.workingDirectory) {
        for (const std::string_view name : kOwnSaveFolders) {
            if (holdsFiles(*game.workingDirectory / name)) return *game.workingDirectory / name;
        }
    }
    return std::nullopt;
}

}  // namespace tolvane::ledger
