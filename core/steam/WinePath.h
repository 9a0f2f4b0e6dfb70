#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace tolvane::steam {

// A Windows path as the host sees it inside a Wine bottle: C: is the bottle's drive_c, Z: the host's root and
// any other letter the bottle's dosdevices/<letter>: link; a path that begins with "/" is already a host path.
// "." and ".." are resolved within the drive, so ".." at a drive's root stays there: the only ways out of the
// bottle are Wine's own drive mappings. Absent for an empty or relative path.
std::optional<std::string> translateWinePath(std::string_view windowsPath, std::string_view bottlePath);

// The reverse: the path by which Wine in the bottle sees a host path. A path inside the bottle's drive_c (as
// written, else once symbolic links are resolved on both sides) becomes "C:" and the rest, any other path
// "Z:" and the whole path; every "/" after the drive letter becomes a backslash. A relative path is taken from
// the current folder.
std::string windowsPath(const std::filesystem::path& hostPath, const std::filesystem::path& driveC);

// `a` and `b` joined by exactly one "/"; "/" when both are empty.
std::string joinClean(std::string_view a, std::string_view b);

}  // namespace tolvane::steam
