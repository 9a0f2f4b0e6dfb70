// Feeds arbitrary bytes to the achievement reader: the first byte chooses where the schema ends and the
// statistics file begins.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "core/steam/AchievementProgress.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::span<const std::uint8_t> rest(data + 1, size - 1);
    const std::size_t split = rest.size() * data[0] / 255;
    const auto progress = tolvane::steam::parseAchievementProgress(7, rest.first(split), rest.subspan(split));
    if (!progress) return 0;
    if (progress->totalCount != static_cast<std::int64_t>(progress->items.size()) || progress->totalCount == 0 ||
        progress->unlockedCount < 0 || progress->unlockedCount > progress->totalCount) {
        std::abort();
    }
    if (progress->formattedPercent().empty()) std::abort();
    return 0;
}
