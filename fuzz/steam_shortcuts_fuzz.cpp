// Feeds arbitrary bytes to the shortcuts file reader; whatever it accepts must write back the very bytes it read,
// since the shortcut sync rewrites a file only from such a tree.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>
#include <string_view>

#include "core/steam/ShortcutsVdf.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto tree = tolvane::steam::parseShortcutsVdf(std::span(data, size));
    if (!tree) return 0;
    const std::string written = tolvane::steam::encodeShortcutsVdf(*tree);
    if (std::string_view(written) != std::string_view(reinterpret_cast<const char*>(data), size)) std::abort();
    return 0;
}
