/*
 * Reads a file in chunks of at most 16384 bytes until its end or the limit, without asking for its
 * size.
 */
#include "core/files/WholeFile.h"

#include <algorithm>
#include <array>
#include <fstream>

namespace tolvane::files {

std::optional<std::string> readWholeFile(const std::filesystem::path& file, std::size_t limit) {
    std::ifstream stream(file, std::ios::binary);
    if (!stream) return std::nullopt;
    std::string content;
    std::array<char, 16384> chunk{};
    // A failed read inside istream::read sets badbit instead of throwing.
    while (content.size() < limit) {
        const std::size_t wanted = std::min(chunk.size(), limit - content.size());
        // A short last chunk also fails the read but still delivers bytes, so the loop ends here
        // only when none arrived.
        if (!stream.read(chunk.data(), static_cast<std::streamsize>(wanted)) && stream.gcount() == 0) break;
        content.append(chunk.data(), static_cast<std::size_t>(stream.gcount()));
        if (stream.eof()) break;
    }
    if (stream.bad()) return std::nullopt;
    return content;
}

}  // namespace tolvane::files
