#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <system_error>

#include "app/emulation/InstallKinds.h"
#include "app/zentaris/ZentarisLibrary.h"

namespace tolvane::app::emulation {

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

// How the item reaches its staging sibling: copied (links followed at the top), or moved when it is the
// caller's own scratch item and lies on the same volume (copied otherwise).
enum class Staging { copy, move };

// Puts `source` (a file or a folder) at `destination` through its staging sibling, so the old item is replaced
// in one step; `prepare`, when given, may change the staged item first and stop the install with its error.
// On failure the old item stays and no staging sibling is left.
std::error_code placeItem(const std::filesystem::path& source, const std::filesystem::path& destination,
                          Staging staging,
                          const std::function<std::error_code(const std::filesystem::path&)>& prepare = {});

}  // namespace tolvane::app::emulation
