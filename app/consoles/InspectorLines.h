#pragma once

#include <QString>

#include <vector>

#include "app/zentaris/ZentarisRecords.h"

namespace tolvane::app::consoles {

// One label and value line of the inspector's details card.
struct InspectorLine {
    QString label;
    QString value;

    friend bool operator==(const InspectorLine&, const InspectorLine&) = default;
};

// The lines of a boot plan; "—" stands for a missing field. The metadata file shows whenever the plan names
// one (even empty), the two notes only when they say something.
std::vector<InspectorLine> planLines(const emulation::ZentBootloaderPlan& plan);

// The lines of a file's identification, with the inspected file's path when there is one.
std::vector<InspectorLine> inspectionLines(const emulation::ZentRomInspection& inspection,
                                           const QString& inspectedPath);

// A found game whose disc is retail-encrypted: its boot button verifies rather than boots.
bool isEncrypted(const emulation::ZentScannedConsoleItem& item);

// A found game's size: its bytes in decimal units, "Unpacked Folder" for a folder without a size, else empty.
QString scannedSizeText(const emulation::ZentScannedConsoleItem& item);

// A found game's second line: format, layout and the name of the file that boots.
QString scannedDetailLine(const emulation::ZentScannedConsoleItem& item);

// A byte count in decimal units as the file manager writes it; counts past the largest signed 64-bit value
// show as that value.
QString clampedByteCountText(std::uint64_t bytes);

}  // namespace tolvane::app::consoles
