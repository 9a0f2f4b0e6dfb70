/*
 * Puts questions about a path to the library and turns its JSON answers into records. The returned
 * pointer goes straight through takeText, which copies and releases it, and the decoders work on
 * that copy, so a null answer and an undecodable one end in the same empty result.
 */
#include "app/zentaris/BootQuestions.h"

#include <algorithm>

namespace tolvane::app::emulation {

// The maximum is taken while the value is still signed: -1 gives 4, where casting first would wrap
// it to a huge number.
std::uint32_t plannedMemory(int hostRamGB) { return static_cast<std::uint32_t>(std::max(hostRamGB, 4)); }

std::optional<ZentBootloaderPlan> askBootloaderPlan(const ZentarisLibrary& library, const std::string& path,
                                                    std::uint32_t memoryGB, bool appleSilicon) {
    const std::optional<std::string> text =
        library.takeText(library.resolve_bootloader_json(path.c_str(), memoryGB, appleSilicon));
    return text ? decodeBootloaderPlan(*text) : std::nullopt;
}

ZentInspectAndPlan askInspectAndPlan(const ZentarisLibrary& library, const std::string& path, std::uint32_t memoryGB,
                                     bool appleSilicon) {
    const std::optional<std::string> text =
        library.takeText(library.inspect_and_plan_json(path.c_str(), memoryGB, appleSilicon));
    if (!text) return {};
    return decodeInspectAndPlan(*text).value_or(ZentInspectAndPlan{});
}

}  // namespace tolvane::app::emulation
