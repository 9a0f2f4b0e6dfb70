#pragma once

#include <QString>

#include <optional>

namespace tolvane::app::emulation {

// What a file handed to the host installs rather than plays, by its extension in any case: a ".so" is a libretro
// core, an ".AppImage" an emulator program. Anything else is a game (or an archive holding one).
enum class InstallKind { libretroCore, engineProgram };

std::optional<InstallKind> installKindOf(const QString& path);

// What the core chooser installs: an ".AppImage" is an emulator program, any other file a libretro core.
InstallKind chosenCoreKind(const QString& path);

}  // namespace tolvane::app::emulation
