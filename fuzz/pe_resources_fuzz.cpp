// Feeds arbitrary bytes, as a file, to the PE resource walk; every resource it lists must lie in the file.
#include <unistd.h>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/exe/PeImage.h"

// Writes the input to a temporary file, lists its resources of three types, and aborts if the list
// exceeds the walk limit, or if a resource ends past the input, is too small, or reads back at
// another length. The final whole-image check only has to return.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The process id keeps parallel fuzzing processes apart; runs within one process reuse and
    // truncate the file.
    static const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("pe-resources-fuzz-" + std::to_string(::getpid()) + ".exe");
    {
        // The enclosing block closes the stream, flushing the bytes before the file is read by
        // path.
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    constexpr std::array<std::uint32_t, 3> types = {2, 3, 10};
    const std::vector<tolvane::exe::PeResource> resources = tolvane::exe::peResources(file, types);
    if (resources.size() > static_cast<std::size_t>(tolvane::exe::kLargestResourceWalk)) std::abort();
    for (const tolvane::exe::PeResource& resource : resources) {
        if (resource.fileOffset + resource.size > size || resource.size < tolvane::exe::kSmallestResourcePayload) {
            std::abort();
        }
        if (tolvane::exe::peResourceBytes(file, resource).size() != resource.size) std::abort();
    }
    (void)tolvane::exe::isWholePeImage(file);
    return 0;
}
