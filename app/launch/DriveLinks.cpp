/*
 * Makes a volume reachable from a bottle through a drive letter, a symbolic link in the bottle's
 * dosdevices folder. One pass over the folder both looks for a drive that already leads there and
 * collects the names in use; without such a drive, the first free letter gets the link.
 */
#include "app/launch/DriveLinks.h"

#include <set>
#include <string>
#include <system_error>

#include "app/crossover/Bottles.h"
#include "core/text/AsciiCase.h"

namespace tolvane::app::launch {

namespace fs = std::filesystem;

namespace {

// Follows links so that two spellings of one place compare equal; if that fails, the path is just
// normalised.
fs::path resolved(const fs::path& path) {
    std::error_code error;
    const fs::path real = fs::weakly_canonical(path, error);
    return (error ? path : real).lexically_normal();
}

}  // namespace

void ensureDriveLink(const fs::path& devicesFolder, const fs::path& volume) {
    std::error_code error;
    if (!fs::is_directory(devicesFolder, error)) return;
    const fs::path target = resolved(volume);
    std::set<std::string> taken;
    for (fs::directory_iterator entries(devicesFolder, error), end; !error && entries != end;
         entries.increment(error)) {
        const std::string name = entries->path().filename().string();
        taken.insert(text::asciiLowercased(name));
        if (name.size() != 2 || name[1] != ':') continue;
        std::error_code linkError;
        const fs::path destination = fs::read_symlink(entries->path(), linkError);
        if (linkError) continue;
        // A relative link such as "../drive_c" counts from the folder that holds it, not from the
        // current directory.
        const fs::path absolute = destination.is_absolute() ? destination : devicesFolder / destination;
        if (resolved(absolute) == target || destination == volume) return;
    }
    // Tries d to w and stops after one attempt, even a failed one. With all letters taken nothing
    // is created.
    for (char letter = 'd'; letter <= 'w'; ++letter) {
        const std::string drive{letter, ':'};
        if (taken.contains(drive)) continue;
        fs::create_symlink(volume, devicesFolder / drive, error);
        return;
    }
}

void ensureBottleDriveLink(const fs::path& volume) {
    ensureDriveLink(CrossOverEngine::bottlesFolder() / CrossOverEngine::discoverBottleName() / "dosdevices", volume);
}

}  // namespace tolvane::app::launch
