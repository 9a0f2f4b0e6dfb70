#pragma once

#include <filesystem>
#include <optional>

namespace zentaris::libretro {

// The emulation library's data folder, "$XDG_DATA_HOME/Zentaris" (default "~/.local/share/Zentaris"),
// derived from the environment at call time. Without HOME the account's home folder is asked of the user
// database; when no home folder can be found there is no data folder, never a shared temporary one that
// another local user could prepare in advance.
std::optional<std::filesystem::path> zentaris_data_folder();

// The user's home folder: an absolute HOME, else the account's home folder in the user database; absent
// when neither gives one.
std::optional<std::filesystem::path> user_home_folder();

// Creates `folder` with every missing parent, each new folder readable by its owner only (0700). Folders
// that exist keep their mode. False when the folder does not exist afterwards.
bool create_private_folders(const std::filesystem::path& folder);

}  // namespace zentaris::libretro
