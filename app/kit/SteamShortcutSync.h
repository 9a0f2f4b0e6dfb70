#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <QString>

#include "app/import/ImportedGame.h"
#include "core/kit/LocalGameMetadata.h"

// Adds an imported Windows game to Steam for Windows inside the bottle as a non-Steam shortcut, or refreshes the
// one added before: the account's shortcuts.vdf is rewritten keeping every other entry byte for byte (a backup
// beside it), and the kit's pictures are copied into Steam's grid folder. A shortcuts.vdf is rewritten only when
// every byte of it was understood; any other is left as it is, with a copy set aside. Synchronous; any thread.
namespace tolvane::app::kit {

struct SteamInBottle {
    std::filesystem::path steamRoot;  // Steam's folder in the bottle's drive_c
    std::filesystem::path driveC;
    // Whether the bottle's own Steam runs; a process table that cannot be read counts as running. Steam writes
    // its copy of the shortcuts back when it quits, so nothing is written while it runs.
    std::function<bool()> steamRunning;

    // The chosen bottle's Steam; its running test looks at the bottle's own processes only, so a steam.exe of
    // another user or prefix blocks nothing.
    static SteamInBottle chosen();
};

struct SteamShortcutSynced {
    std::uint32_t appID = 0;
    std::string steamUserID;  // the account folder's name
    int gridFilesWritten = 0;
    bool notesWritten = false;
};

enum class SteamShortcutRefusal {
    noAccount,       // no account folder in Steam's userdata
    steamRunning,    // nothing written
    quoteInPath,     // a double quote in the target would change what Steam runs
    unreadableFile,  // shortcuts.vdf could not be read, or not every byte of it was understood; it is left as it is
    writeFailed,     // the backup or the new shortcuts.vdf could not be written; the old files stay whole
};

struct SteamShortcutRefused {
    SteamShortcutRefusal reason = SteamShortcutRefusal::noAccount;
    std::filesystem::path file{};      // the file that could not be read or written
    std::filesystem::path setAside{};  // the copy of a file that was not understood; empty when none was made
    std::string cause{};               // the system's account of a failed read or write
};

using SteamShortcutOutcome = std::variant<SteamShortcutSynced, SteamShortcutRefused>;

SteamShortcutOutcome syncToSteam(const importer::ImportedGame& game, const tolvane::kit::LocalGameMetadata& metadata,
                                 const SteamInBottle& steam);

// The account folder the shortcuts belong to: the signed-in account of loginusers.vdf when its folder exists,
// else the lowest numbered folder (never "0"); absent without one.
std::optional<std::filesystem::path> shortcutAccountFolder(const std::filesystem::path& steamRoot);

// The folders of the bottle's Steam that the app writes into: Steam's configuration (loginusers.vdf) and, of every
// account, its configuration (shortcuts.vdf and its backup), grid pictures and notes page.
std::vector<std::filesystem::path> steamFoldersWrittenInto(const std::filesystem::path& steamRoot);

// The banner for a sync that was refused, saying why.
QString refusalBanner(const SteamShortcutRefused& refusal, const QString& title);

}  // namespace tolvane::app::kit
