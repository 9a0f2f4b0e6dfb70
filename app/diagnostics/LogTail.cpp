/*
 * Reads the end of a file in one pass: measure, seek, read the window, decode it, drop a cut first
 * line, then join the last lines.
 */
#include "app/diagnostics/LogTail.h"

#include <fstream>
#include <string_view>
#include <vector>

#include "core/text/LineBreaks.h"
#include "core/text/Utf8.h"

namespace tolvane::app::diagnostics {

std::string readTail(const std::filesystem::path& file, std::uint64_t maxBytes, std::size_t maxLines) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return {};
    in.seekg(0, std::ios::end);
    const std::streamoff end = in.tellg();
    // `tellg` gives -1 on failure, which ends here together with the empty file.
    if (end <= 0) return {};
    const auto length = static_cast<std::uint64_t>(end);
    // A file of 200000 bytes with a limit of 131072 is read from offset 68928; a shorter one from
    // 0.
    const std::uint64_t start = length > maxBytes ? length - maxBytes : 0;
    in.seekg(static_cast<std::streamoff>(start));
    if (!in) in.clear();

    // Only the window as it was when the length was taken: a log that keeps growing meanwhile is not chased.
    std::string bytes(static_cast<std::size_t>(length - start), '\0');
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Fewer bytes arrive when the file shrank after it was measured; the zero filler behind them
    // is cut off.
    bytes.resize(static_cast<std::size_t>(in.gcount()));

    const std::string decoded = text::toValidUtf8(bytes);
    std::string_view window = decoded;
    // From offset 0 the first line is whole and must stay.
    if (start > 0) window = text::afterFirstLineBreak(window);

    const std::vector<std::string_view> lines = text::nonEmptyLines(window);
    const std::size_t first = lines.size() > maxLines ? lines.size() - maxLines : 0;
    std::string joined;
    for (std::size_t index = first; index < lines.size(); ++index) {
        if (index > first) joined.push_back('\n');
        joined.append(lines[index]);
    }
    return joined;
}

}  // namespace tolvane::app::diagnostics
