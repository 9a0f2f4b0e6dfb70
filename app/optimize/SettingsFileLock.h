#pragma once

#include <filesystem>
#include <memory>
#include <mutex>

namespace tolvane::app::optimize {

// Serialises the whole write sequence of one settings file (backup, write, read-back, parse check, restore)
// between the threads of this process. The writers' own lock covers only their write: without this, a second
// writer could replace the file between the first one's write and its parse check, and the check's restore
// would then put back a backup over the second writer's text. Paths are compared after making them absolute.
class SettingsFileLock {
public:
    explicit SettingsFileLock(const std::filesystem::path& settingsFile);

private:
    std::shared_ptr<std::mutex> mutex_;
    std::unique_lock<std::mutex> lock_;
};

}  // namespace tolvane::app::optimize
