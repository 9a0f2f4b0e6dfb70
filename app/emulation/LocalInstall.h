#pragma once

#include <filesystem>
#include <optional>
#include <string>

#include "app/emulation/ZentarisLibrary.h"

namespace tolvane::app::emulation {

// What the user brings of their own: a libretro core, or an emulator program (a file, or a folder holding
// one), copied into the folder the emulation library searches.
enum class InstallKind { Core, Engine };

struct LocalInstallResult {
    // The copy failed: the platform's description, and the item that was there is untouched.
    std::optional<std::string> error;
    // Cores: the library's probe document of the installed file ("{}" when it gave none).
    std::string probeText;
};

// Copies `source` (links followed) to a hidden sibling in `targetFolder` and puts it in place of the item of
// the same name in one step; a source that already is that item is not copied. An engine file gets its owner's
// execute bit. Cores are probed afterwards whatever they hold. Runs on any thread.
LocalInstallResult installLocally(const ZentarisLibrary& lib, const std::filesystem::path& source,
                                  const std::filesystem::path& targetFolder, InstallKind kind);

// The hidden sibling a copy is staged in before it replaces `destination`: ".tmp-<UUID>-<name>".
std::filesystem::path stagingSibling(const std::filesystem::path& destination);

}  // namespace tolvane::app::emulation
