/*
 * Checks the label and value lines shown for a boot plan, for a ROM inspection and for a scanned
 * item, along with the byte count text. Each test fills a plain record, asks for its lines and
 * compares the whole list, so order, wording and left-out lines are all fixed. The main point is
 * how an absent field, an empty one and a filled one differ, because the plan and the inspection
 * do not treat them alike.
 */
#include "app/consoles/InspectorLines.h"

#include <gtest/gtest.h>

#include <limits>

namespace tolvane::app::consoles {
namespace {

using emulation::ZentBootloaderPlan;
using emulation::ZentRomInspection;
using emulation::ZentScannedConsoleItem;

// Builds the expected list from literal pairs. Decoding them as UTF-8 keeps the dashes, middle
// dots and multiplication signs intact.
std::vector<InspectorLine> lines(std::initializer_list<std::pair<const char*, const char*>> pairs) {
    std::vector<InspectorLine> result;
    for (const auto& [label, value] : pairs) result.push_back({QString::fromUtf8(label), QString::fromUtf8(value)});
    return result;
}

// With no field set the console falls back to "Unknown" and the others to a dash. Combined lines
// keep their punctuation around the dashes, and the metadata and scaling lines are left out.
TEST(PlanLines, AnEmptyPlanShowsDashesAndItsFixedLines) {
    EXPECT_EQ(planLines(ZentBootloaderPlan{}), lines({{"Console", "Unknown"},
                                                      {"Title", "—"},
                                                      {"Title ID", "—"},
                                                      {"Format", "—"},
                                                      {"Layout", "—"},
                                                      {"Boot Entry", "—"},
                                                      {"Verification", "—"},
                                                      {"Engine Route", "— (—)"},
                                                      {"Linux Machine Tier", "— · —"}}));
}

TEST(PlanLines, AFullPlanShowsItsFieldsAndTheOptionalLines) {
    ZentBootloaderPlan plan;
    plan.system_name = "PlayStation 2";
    plan.title = "Ico";
    // An empty id is shown as a dash in a plan, just like an absent one.
    plan.game_id = "";
    plan.format = "ISO-9660";
    plan.layout = "disc";
    plan.boot_entry_path = "/games/ico.iso";
    // Being set is enough for this line to appear: the empty path still gives a "Metadata File"
    // line with an empty value, which the empty plan above does not have.
    plan.metadata_path = "";
    plan.encryption_label = "Unencrypted";
    plan.engine_name = "PCSX2";
    plan.launch_route = "libretro";
    plan.hardware_tier = "Tier A";
    plan.recommended_scale = "3×";
    // Empty notes leave nothing in the list, while the memory advisory below is what fills
    // "Scaling Note".
    plan.boot_notes = "";
    plan.memory_advisory = "16 GB recommended";
    EXPECT_EQ(planLines(plan), lines({{"Console", "PlayStation 2"},
                                      {"Title", "Ico"},
                                      {"Title ID", "—"},
                                      {"Format", "ISO-9660"},
                                      {"Layout", "disc"},
                                      {"Boot Entry", "/games/ico.iso"},
                                      {"Metadata File", ""},
                                      {"Verification", "Unencrypted"},
                                      {"Engine Route", "PCSX2 (libretro)"},
                                      {"Linux Machine Tier", "Tier A · 3×"},
                                      {"Scaling Note", "16 GB recommended"}}));
}

TEST(InspectionLines, KeepAnEmptyIdAndAddThePathWhenThereIsOne) {
    ZentRomInspection inspection;
    // Unlike the plan, the inspection shows an empty id as it is and keeps the dash for fields
    // that were not set.
    inspection.game_id = "";
    inspection.recommended_core = "gambatte";
    EXPECT_EQ(inspectionLines(inspection, "/roms/tetris.gb"), lines({{"Console", "Unknown"},
                                                                     {"Title", "—"},
                                                                     {"Title ID", ""},
                                                                     {"Format", "—"},
                                                                     {"Layout", "—"},
                                                                     {"Recommended Core", "gambatte"},
                                                                     {"File Path", "/roms/tetris.gb"}}));
    // An empty path drops the "File Path" line, leaving 6 of the 7 lines above.
    EXPECT_EQ(inspectionLines(inspection, "").size(), 6U);
}

// A size other than zero decides the size text first. At size 0 a folder says "Unpacked Folder"
// and a file says nothing, so the flag is switched back and forth here to reach each combination.
TEST(ScannedRows, SizeEncryptionAndDetailLine) {
    ZentScannedConsoleItem item;
    item.format = "ISO";
    item.layout = "folder";
    item.boot_entry_path = "/games/GAME/PS3_GAME/USRDIR/EBOOT.BIN";
    item.is_directory = true;
    EXPECT_EQ(scannedSizeText(item), "Unpacked Folder");
    // The last part of the boot path is enough for the detail line; the folders above it are
    // dropped.
    EXPECT_EQ(scannedDetailLine(item), "ISO · folder · EBOOT.BIN");
    item.is_directory = false;
    EXPECT_EQ(scannedSizeText(item), "") << "a file of size 0 shows no size";
    item.file_size_bytes = 1'500'000;
    EXPECT_EQ(scannedSizeText(item), "1.5 MB");
    item.is_directory = true;
    EXPECT_EQ(scannedSizeText(item), "1.5 MB") << "a folder with a size shows the size";
    EXPECT_FALSE(isEncrypted(item));
    item.encryption_state = "retail_encrypted_drm";
    EXPECT_TRUE(isEncrypted(item));
    item.encryption_state = "Retail_Encrypted_DRM";
    EXPECT_FALSE(isEncrypted(item)) << "only the exact state counts";
}

TEST(ByteCounts, ClampAtTheLargestSigned64BitValue) {
    EXPECT_EQ(clampedByteCountText(std::numeric_limits<std::uint64_t>::max()), "9.22 EB");
    // This is 9223372036854775808, the first value that no longer fits a signed 64-bit integer. A
    // plain cast would turn it negative, so it has to be capped before it is formatted.
    EXPECT_EQ(clampedByteCountText(static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) + 1),
              "9.22 EB");
    // Units are steps of 1000: with steps of 1024 this would come out near 17.6.
    EXPECT_EQ(clampedByteCountText(18'000), "18 KB");
}

}  // namespace
}  // namespace tolvane::app::consoles
