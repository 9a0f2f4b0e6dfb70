/*
 * Checks compactTagLine, which turns a game's metadata record into one line of text. Each case
 * pairs a record with the exact line expected, so the order of pieces, the separator and the size
 * format are all pinned here.
 */
#include "app/kit/LocalGameTagLine.h"

#include <gtest/gtest.h>

namespace tolvane::app::kit {
namespace {

using tolvane::kit::LocalGameMetadata;

TEST(LocalGameTagLine, PiecesThatArePresentJoinedWithoutGaps) {
    const struct {
        const char* name;
        LocalGameMetadata record;
        const char* expected;
    } cases[] = {
        {"developer, year, architecture, API",
         {.developer = "Valve", .releaseYear = 2004, .architecture = "32-bit x86", .graphicsAPI = "DirectX 9"},
         "Valve \u00B7 2004 \u00B7 32-bit x86 \u00B7 DirectX 9"},
        {"empty developer, a size",
         {.developer = "", .architecture = "Windows PC", .graphicsAPI = "DirectX", .diskSizeBytes = 2048},
         "Windows PC \u00B7 DirectX \u00B7 2 KB"},
        {"nothing", {}, ""},
        {"size alone in decimal units", {.diskSizeBytes = 1500000000}, "1.5 GB"},
        {"year without grouping", {.releaseYear = 12004}, "12004"},
    };
    // Absent and empty pieces bring no separator: with an empty developer the line starts at
    // "Windows PC".
    for (const auto& c : cases) EXPECT_EQ(compactTagLine(c.record), QString::fromUtf8(c.expected)) << c.name;
}

}  // namespace
}  // namespace tolvane::app::kit
