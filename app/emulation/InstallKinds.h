#pragma once

#include <QString>

#include <optional>

namespace tolvane::app::emulation {

// What the user brings of their own: a libretro core, or an emulator program (a file, or a folder holding
// one), copied into the folder the emulation library searches.
enum class InstallKind { Core, Engine };

// What a file handed to the host installs rather than plays, by its extension in any case: a ".so" is a libretro
// core, an ".AppImage" an emulator program. Anything else is a game (or an archive holding one).
std::optional<InstallKind> installKindOf(const QString& path);

// What the core chooser installs: an ".AppImage" is an emulator program, any other file a libretro core.
InstallKind chosenCoreKind(const QString& path);

}  // namespace tolvane::app::emulation
