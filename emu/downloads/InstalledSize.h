#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>

namespace zentaris::downloads {

// The bytes an installed core or engine occupies. A file (the path's link followed) counts its length; a
// folder counts the regular files directly in it and those directly in each of its subfolders, never
// following links and opening nothing deeper. What cannot be read counts 0; the sum saturates instead of
// wrapping. No path gives 0.
std::uint64_t installed_size(const std::optional<std::filesystem::path>& path);

}  // namespace zentaris::downloads
