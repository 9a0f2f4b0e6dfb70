#pragma once

#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <string_view>

// Where an imported game keeps its saves: guessed from fixed folder lists, a few known titles and the words of
// the title, and accepted only when the folder holds at least one non-empty file.
namespace tolvane::ledger {

// The lower-cased pieces of a title between characters that are not letters, marks or digits, of at least two
// characters and not a stop word ("the", "of", "edition", "game", "pc", "exe"…).
std::set<std::string, std::less<>> normalizedWords(std::string_view title);

// A title as a folder or file name: letters, marks, digits, space, "-" and "_" kept, anything else "_", at most
// 120 characters, trimmed; "Game" when nothing is left.
std::string sanitizeFolderName(std::string_view title);

// Whether the folder holds, at any depth, a regular non-empty file that is not hidden and not inside a hidden
// folder.
bool directoryHasRegularFiles(const std::filesystem::path& folder);

enum class SaveGameKind { windowsGame, nativeProgram, consoleGame };

struct SaveSearch {
    SaveGameKind kind = SaveGameKind::windowsGame;
    std::string title;
    std::optional<std::filesystem::path> workingDirectory{};
    std::optional<std::string> consoleSystemID{};
};

struct SaveRoots {
    // The Wine prefix (bottle) and the Windows user inside it.
    std::filesystem::path bottle;
    std::string windowsUser;
    // The emulation layer's shared save folder.
    std::filesystem::path consoleSaves;
    // Where native programs keep their data.
    std::filesystem::path nativeDataFolder;
};

std::optional<std::filesystem::path> locateSaveDirectory(const SaveSearch& game, const SaveRoots& roots);

}  // namespace tolvane::ledger
