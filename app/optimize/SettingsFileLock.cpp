/*
 * Hands out one mutex per normalised path from a process-wide registry; weak pointers let a mutex
 * go once its last lock is destroyed, and the next lock on that path makes a new one.
 */
#include "app/optimize/SettingsFileLock.h"

#include <map>
#include <string>

namespace tolvane::app::optimize {

namespace fs = std::filesystem;

namespace {

std::shared_ptr<std::mutex> mutexFor(const fs::path& file) {
    static std::mutex registryMutex;
    static std::map<std::string, std::weak_ptr<std::mutex>> registry;
    std::error_code error;
    const fs::path absolute = fs::absolute(file, error);
    const std::string key = (error ? file : absolute).lexically_normal().string();
    const std::lock_guard guard(registryMutex);
    std::weak_ptr<std::mutex>& slot = registry[key];
    std::shared_ptr<std::mutex> mutex = slot.lock();
    if (!mutex) {
        mutex = std::make_shared<std::mutex>();
        slot = mutex;
    }
    return mutex;
}

}  // namespace

// The mutex is initialised before the lock that uses it, and destroyed after it.
SettingsFileLock::SettingsFileLock(const fs::path& settingsFile) : mutex_(mutexFor(settingsFile)), lock_(*mutex_) {}

}  // namespace tolvane::app::optimize
