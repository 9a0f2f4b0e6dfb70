// Feeds arbitrary bytes to the appinfo.vdf reader; whatever it yields must hold together.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "core/steam/AppInfoReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const tolvane::steam::AppInfoSummaries apps = tolvane::steam::parseAppInfo(std::span(data, size));
    for (const auto& [id, app] : apps) {
        if (id == 0 || app.appID != id || app.name.empty() || app.languages.size() > 14) std::abort();
        // The derived labels must be computable for any facts the reader lets through.
        (void)app.reviewLabel();
        (void)app.formattedReleaseDate();
        (void)app.playModeBadges();
        (void)app.featureBadges();
    }
    return 0;
}
