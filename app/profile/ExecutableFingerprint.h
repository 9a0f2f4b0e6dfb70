#pragma once

#include <QString>

#include <optional>

namespace tolvane::app::gamer {

// A quick identity of an executable: SHA-256 over its size (8 bytes, little-endian) and at most its first 4 MiB,
// as 64 lower-case hexadecimal digits. Symbolic links and "."/".." are resolved first. Absent for a folder, a
// file that cannot be opened or whose size cannot be read. Reads the disk: never on the GUI thread.
std::optional<QString> fingerprintBinary(const QString& path);

}  // namespace tolvane::app::gamer
