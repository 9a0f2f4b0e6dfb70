#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

// The end of a log that may grow without bound (Wine's output of the last launch): only its last bytes are read,
// so a reload costs the same whatever the file's size. Plain C++, safe on any thread.
namespace tolvane::app::diagnostics {

// What the diagnostics console reads of the launch log.
inline constexpr std::uint64_t kLaunchLogTailBytes = 131072;
inline constexpr std::size_t kLaunchLogTailLines = 400;

// The last `maxLines` non-empty lines of the last `maxBytes` bytes of `file`, joined with line feeds (none after
// the last). The bytes are read as UTF-8, each broken sequence becoming U+FFFD. When the file is longer than
// `maxBytes` the read starts inside it, so everything up to and including the first line break is dropped (a
// window without a line break is kept whole). The file's length is taken from the file as opened, so a log that
// was recreated since the last read is read from its own start. A missing, unreadable or empty file gives "".
std::string readTail(const std::filesystem::path& file, std::uint64_t maxBytes, std::size_t maxLines);

}  // namespace tolvane::app::diagnostics
