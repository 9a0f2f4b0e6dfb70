// Feeds arbitrary bytes to the shortcuts file reader; whatever it reads must write back to the same tree.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "core/steam/ShortcutsVdf.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto tree = tolvane::steam::parseShortcutsVdf(std::span(data, size));
    if (!tree) return 0;
    const std::string written = tolvane::steam::encodeShortcutsVdf(*tree);
    const auto again = tolvane::steam::parseShortcutsVdf(
        std::span(reinterpret_cast<const std::uint8_t*>(written.data()), written.size()));
    if (!again || *again != *tree) std::abort();
    return 0;
}
