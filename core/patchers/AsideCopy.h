#pragma once

#include <chrono>
#include <filesystem>

#include "core/patchers/FileSystem.h"

// A user's or the application's file that could not be read whole is never rewritten over: a copy of it is set
// aside beside it, under a name that says when, and the file itself is left as it is.
namespace tolvane::patchers {

// `<name>.unreadable-<UTC stamp>` beside the file, e.g. "telemetry-history.json.unreadable-20261216T063000Z".
Path asideName(const Path& file, std::chrono::system_clock::time_point now);

// The aside name of `file` now that nothing occupies yet: a second one of the same second gets "-2", and so on.
Path freeAsideName(const Path& file, FileSystem& files);

struct AsideCopy {
    Path file;
    bool madeNow = false;  // false: an earlier aside copy already held the same bytes
};

// Copies `file` to a free aside name, unless an earlier aside copy holds its bytes as they are now (a file read
// again and again, at each start or write, is copied once). Throws std::filesystem::filesystem_error when the
// file cannot be read or the copy cannot be made.
AsideCopy copyAsideOnce(const Path& file, FileSystem& files);

}  // namespace tolvane::patchers
