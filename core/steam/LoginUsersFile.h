#pragma once

#include <filesystem>
#include <functional>

#include "core/patchers/FileSystem.h"

namespace tolvane::steam {

enum class OfflineModeWrite {
    Written,
    // The file already says what was asked; it is not touched.
    AlreadySet,
    // Steam is running: it keeps its own copy of the accounts and writes it back on exit, so the file is not
    // touched.
    SteamRunning,
    // The file cannot be read as UTF-8 text.
    Unreadable,
    // The file holds what the editor does not understand (readsAsWholeTextVdf): it is left as it is, with a copy
    // set aside beside it.
    NotUnderstood,
    WriteFailed,
};

// Sets the active account of loginusers.vdf to start offline (or online) without Steam's offline warning.
// `steamIsRunning` is asked before anything is read and again just before the write. The file is replaced
// atomically with its permission bits kept.
OfflineModeWrite writeOfflineMode(patchers::FileSystem& files, const std::filesystem::path& loginUsers, bool offline,
                                  const std::function<bool()>& steamIsRunning);

}  // namespace tolvane::steam
