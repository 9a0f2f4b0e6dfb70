#pragma once

// ISO-9660 images made by xorriso at test time, and their raw 2352-byte CD wrappings.

#include <filesystem>
#include <string>
#include <vector>

#include "tests/emu/formats/FormatFixtures.h"

namespace zentaris::formats::testing {

// An ISO-9660 image of the folder `source` with the given system and volume identifiers.
inline std::filesystem::path makeIso(const std::filesystem::path& source, const std::filesystem::path& image,
                                     const std::string& systemID, const std::string& volumeID) {
    const auto run = runTool({"xorriso", "-as", "mkisofs", "-quiet", "-sysid", systemID, "-V", volumeID, "-o",
                              image.string(), source.string()});
    if (run.status != 0) throw std::runtime_error("xorriso failed: " + run.output);
    return image;
}

// The image's 2048-byte sectors wrapped in raw 2352-byte CD sectors: sync pattern, address and mode, for
// Mode 2 the form 1 subheader, the user data, and zeroed error-correction fields.
inline std::vector<std::uint8_t> wrapRawSectors(const std::vector<std::uint8_t>& iso, int mode) {
    std::vector<std::uint8_t> raw;
    const std::size_t sectors = iso.size() / 2048;
    raw.reserve(sectors * 2352);
    for (std::size_t s = 0; s < sectors; ++s) {
        std::vector<std::uint8_t> sector(2352, 0);
        for (int i = 1; i <= 10; ++i) sector[i] = 0xFF;
        const std::size_t frame = s + 150;
        const auto bcd = [](std::size_t v) { return static_cast<std::uint8_t>(((v / 10) << 4) | (v % 10)); };
        sector[12] = bcd(frame / 75 / 60);
        sector[13] = bcd(frame / 75 % 60);
        sector[14] = bcd(frame % 75);
        sector[15] = static_cast<std::uint8_t>(mode);
        const std::size_t data = mode == 1 ? 16 : 24;
        std::copy_n(iso.begin() + static_cast<std::ptrdiff_t>(s * 2048), 2048,
                    sector.begin() + static_cast<std::ptrdiff_t>(data));
        raw.insert(raw.end(), sector.begin(), sector.end());
    }
    return raw;
}

}  // namespace zentaris::formats::testing
