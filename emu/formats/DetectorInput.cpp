/*
 * Builds the common metadata record from a detector's findings plus the name and size of the file
 * being examined.
 */
#include "emu/formats/DetectorInput.h"

#include "emu/formats/FormatText.h"

namespace zentaris::formats {

RomMetadata DetectorInput::make(ConsoleSystem system, std::string title, std::string game_id, std::string region,
                                std::string format, std::string layout, std::optional<bool> checksum,
                                bool by_magic) const {
    RomMetadata m;
    m.system = system;
    // The emptiness test comes before the move, so the title is still intact when it is checked.
    m.title = title.empty() ? fallback_title_from_filename(name) : std::move(title);
    m.game_id = std::move(game_id);
    m.region = std::move(region);
    m.format = std::move(format);
    m.layout = std::move(layout);
    m.file_size_bytes = file_size;
    // Stays absent when a detector checked nothing, which differs from false.
    m.header_checksum_ok = checksum;
    m.detected_by_magic = by_magic;
    return m;
}

}  // namespace zentaris::formats
