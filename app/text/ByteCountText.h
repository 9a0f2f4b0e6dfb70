#pragma once

#include <QString>

#include <cstdint>

namespace tolvane::app {

// A file size as the user reads it, in powers of 1000: "Zero KB", "1 byte", "512 bytes", "18 KB", "1.5 MB",
// "12.5 GB", "1.25 TB". Kilobytes are whole, megabytes carry one decimal, larger units two; trailing zeros go.
QString fileByteCountText(std::uint64_t bytes);

}  // namespace tolvane::app
