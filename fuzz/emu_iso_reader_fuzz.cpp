// Walks disc images built around arbitrary bytes with the PlayStation ISO-9660 reader. The input after
// the first byte becomes the user data of sectors 16 onward (the volume descriptor, then directories and
// files), in the 2048-byte layout or one of the raw 2352-byte layouts chosen by the first byte, so short
// inputs already reach the directory walk.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/json/JsonReader.h"
#include "emu/formats/ReadOnlyFile.h"
#include "emu/formats/SonyIsoReader.h"

namespace {

const std::filesystem::path& imagePath() {
    static const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("emu-iso-reader-fuzz-" + std::to_string(getpid()) + ".bin");
    return path;
}

std::vector<std::uint8_t> buildImage(const std::uint8_t* data, std::size_t size) {
    const int layout = data[0] % 3;
    const std::size_t sectorSize = layout == 0 ? 2048 : 2352;
    const std::size_t dataOffset = layout == 0 ? 0 : layout == 1 ? 16 : 24;
    std::vector<std::uint8_t> image(16 * sectorSize, 0);
    for (std::size_t at = 1; at < size; at += 2048) {
        std::vector<std::uint8_t> sector(sectorSize, 0);
        const std::size_t count = std::min<std::size_t>(2048, size - at);
        std::copy_n(data + at, count, sector.begin() + static_cast<std::ptrdiff_t>(dataOffset));
        image.insert(image.end(), sector.begin(), sector.end());
    }
    return image;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::vector<std::uint8_t> image = buildImage(data, size);
    {
        std::ofstream out(imagePath(), std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(image.data()), static_cast<std::streamsize>(image.size()));
    }
    const auto file = zentaris::formats::ReadOnlyFile::open(imagePath());
    if (!file) std::abort();
    // The open file stays readable; nothing is left behind however the run ends.
    std::filesystem::remove(imagePath());
    const std::vector<std::uint8_t> header(image.begin(), image.begin() + std::min<std::size_t>(image.size(), 262144));
    // The size passed in may exceed the file: reads must stop at the real end.
    const auto result =
        zentaris::formats::inspect_sony_iso_stream(*file, "disc.iso", image.size() + data[0] * 4096ull, header);
    if (result && !tolvane::json::try_parse_json(result->first.to_json())) std::abort();
    return 0;
}
