/*
 * Finds one field's line in the text of a process status file and parses the number after it; the
 * parser takes any such text, while the wrapper supplies this process's own.
 */
#include "core/host/ProcessStatus.h"

#include <charconv>
#include <string>

#include "core/files/WholeFile.h"

namespace tolvane::host {

std::optional<long> statusFigure(std::string_view status, std::string_view field) {
    for (std::size_t line = 0; line < status.size();) {
        std::size_t end = status.find('\n', line);
        // A last line without a newline runs to the end of the text.
        if (end == std::string_view::npos) end = status.size();
        const std::string_view text = status.substr(line, end - line);
        line = end + 1;
        if (!text.starts_with(field)) continue;
        const std::size_t digits = text.find_first_not_of(" \t", field.size());
        if (digits == std::string_view::npos) return std::nullopt;
        long value = 0;
        // Parsing stops at the first non-digit, so "VmRSS:  1234 kB" gives 1234 and the unit is
        // ignored.
        const auto [stop, error] = std::from_chars(text.data() + digits, text.data() + text.size(), value);
        if (error != std::errc()) return std::nullopt;
        return value;
    }
    return std::nullopt;
}

std::optional<long> ownStatusFigure(std::string_view field) {
    const std::optional<std::string> status = files::readWholeFile("/proc/self/status");
    if (!status) return std::nullopt;
    return statusFigure(*status, field);
}

}  // namespace tolvane::host
