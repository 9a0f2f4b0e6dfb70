/*
 * Formats the inspector's details and the rows of found games. The details are built as ordered
 * label and value lines, from a boot plan or from a file's identification, with shared helpers
 * that decide what stands in for a missing field. Fixed lines always appear, while optional ones
 * are added only when their field qualifies. The remaining functions word a found game's size and
 * second line.
 */
#include "app/consoles/InspectorLines.h"

#include <QFileInfo>

#include <algorithm>
#include <limits>

#include "app/text/ByteCountText.h"
#include "core/text/PlatformWording.h"

namespace tolvane::app::consoles {

namespace {

using emulation::OptionalText;

const QString kDash = QStringLiteral("—");

// Only a missing value becomes the dash; a value that is present but empty stays empty.
QString orDash(const OptionalText& value) { return value ? QString::fromStdString(*value) : kDash; }

QString orText(const OptionalText& value, const QString& fallback) {
    return value ? QString::fromStdString(*value) : fallback;
}

// Stricter than a presence test: an empty text counts as nothing to show.
bool saysSomething(const OptionalText& value) { return value && !value->empty(); }

}  // namespace

// The order of the pushes is the order on screen, so the optional metadata line has to be added
// between the boot entry and the verification line.
std::vector<InspectorLine> planLines(const emulation::ZentBootloaderPlan& plan) {
    std::vector<InspectorLine> lines = {
        {QStringLiteral("Console"), orText(plan.system_name, QStringLiteral("Unknown"))},
        {QStringLiteral("Title"), orDash(plan.title)},
        {QStringLiteral("Title ID"), saysSomething(plan.game_id) ? QString::fromStdString(*plan.game_id) : kDash},
        {QStringLiteral("Format"), orDash(plan.format)},
        {QStringLiteral("Layout"), orDash(plan.layout)},
        {QStringLiteral("Boot Entry"), orDash(plan.boot_entry_path)},
    };
    if (plan.metadata_path) {
        lines.push_back({QStringLiteral("Metadata File"), QString::fromStdString(*plan.metadata_path)});
    }
    lines.push_back({QStringLiteral("Verification"), orDash(plan.encryption_label)});
    // Each half falls back on its own: an engine name without a route reads "name (—)", and with
    // both missing the line is "— (—)".
    lines.push_back({QStringLiteral("Engine Route"),
                     orDash(plan.engine_name) + QStringLiteral(" (") + orDash(plan.launch_route) + QLatin1Char(')')});
    lines.push_back({QString::fromStdString(tolvane::text::platformWording("Apple Silicon Tier")),
                     orDash(plan.hardware_tier) + QStringLiteral(" · ") + orDash(plan.recommended_scale)});
    if (saysSomething(plan.boot_notes)) {
        lines.push_back({QStringLiteral("Bootloader Note"), QString::fromStdString(*plan.boot_notes)});
    }
    if (saysSomething(plan.memory_advisory)) {
        lines.push_back({QStringLiteral("Scaling Note"), QString::fromStdString(*plan.memory_advisory)});
    }
    return lines;
}

std::vector<InspectorLine> inspectionLines(const emulation::ZentRomInspection& inspection,
                                           const QString& inspectedPath) {
    // The title ID gets a dash only when it is missing. In planLines an empty one gets the dash as
    // well.
    std::vector<InspectorLine> lines = {
        {QStringLiteral("Console"), orText(inspection.system_name, QStringLiteral("Unknown"))},
        {QStringLiteral("Title"), orDash(inspection.title)},
        {QStringLiteral("Title ID"), orDash(inspection.game_id)},
        {QStringLiteral("Format"), orDash(inspection.format)},
        {QStringLiteral("Layout"), orDash(inspection.layout)},
        {QStringLiteral("Recommended Core"), orDash(inspection.recommended_core)},
    };
    if (!inspectedPath.isEmpty()) lines.push_back({QStringLiteral("File Path"), inspectedPath});
    return lines;
}

// An exact comparison: any other state, the empty one included, counts as not encrypted.
bool isEncrypted(const emulation::ZentScannedConsoleItem& item) {
    return item.encryption_state == "retail_encrypted_drm";
}

// The cap is applied while the value is still unsigned, so a count of 2^63 or more becomes 2^63 -
// 1 and cannot turn negative in a signed 64-bit number.
QString clampedByteCountText(std::uint64_t bytes) {
    constexpr auto kLargest = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
    return fileByteCountText(std::min(bytes, kLargest));
}

// A known size comes first, so a folder with a size shows its bytes. A plain file of size 0 gets
// an empty text.
QString scannedSizeText(const emulation::ZentScannedConsoleItem& item) {
    if (item.file_size_bytes != 0) return clampedByteCountText(item.file_size_bytes);
    if (item.is_directory) return QStringLiteral("Unpacked Folder");
    return {};
}

// Only the last part of the boot path is shown: "disc/EBOOT.BIN" gives "EBOOT.BIN". The name is
// taken from the path text, so the file need not exist.
QString scannedDetailLine(const emulation::ZentScannedConsoleItem& item) {
    return QString::fromStdString(item.format + " · " + item.layout + " · ") +
           QFileInfo(QString::fromStdString(item.boot_entry_path)).fileName();
}

}  // namespace tolvane::app::consoles
