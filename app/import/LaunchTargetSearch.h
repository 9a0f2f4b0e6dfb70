#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/import/ImportedGame.h"

namespace tolvane::app::importer {

// What a game folder, a mounted disc or an unpacked archive should start, and the title its game carries.
struct LaunchableCandidate {
    std::string title;
    ImportedGameKind kind = ImportedGameKind::windowsGame;
    std::string targetPath;
    std::string workingDirectory;
    std::optional<std::string> consoleSystemID;
    std::optional<std::string> consoleSystemName;
    std::optional<std::string> consoleGameID;

    friend bool operator==(const LaunchableCandidate&, const LaunchableCandidate&) = default;
};

// Name fragments of the programs that come with a game without being it: uninstallers, crash reporters,
// runtimes, anti-cheat services. A Windows executable or a native program whose lower-cased base name holds
// one is never a candidate.
const std::vector<std::string_view>& ignoredExeTokens();
// Executable names that say nothing of the game (game, launcher, start, play, main, shipping).
bool isGenericExeName(std::string_view name);
// Folder names that say nothing of the game: the generic parent-folder names.
bool isGenericFolderName(std::string_view name);

// True for base names (lower case, without extension) that installers carry: setup*, install*, autorun*,
// gog_setup*, *installer*, *_setup, *-setup.
bool looksLikeInstallerName(std::string_view lowerBaseName);

// Walks the folder once, down to depth 4, skipping hidden items, __MACOSX and the inside of application
// bundles, and takes the first candidate of: applications (this system's programs first: AppImages, then ELF
// executables as executables rank; then .app bundles), console games, a shallow installer, Windows
// executables, any installer, macOS packages, scripts. Throws GameImportError::noLaunchableFound carrying
// `fallbackTitle` when nothing qualifies. Blocks while it reads the tree; never on the GUI thread.
LaunchableCandidate findBestLaunchable(const std::filesystem::path& folder, const std::string& fallbackTitle);

}  // namespace tolvane::app::importer
