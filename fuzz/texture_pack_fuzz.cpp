// Feeds arbitrary bytes to the JDLZ unpacker and the texture-pack reader, packed and raw; whatever they yield
// must hold together.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

#include "core/artwork/Jdlz.h"
#include "core/artwork/TexturePack.h"

namespace {

// A missing picture passes. A present one must have both sides from 1 to kLargestTextureSide and
// exactly four bytes per pixel, so 2 by 3 needs 24 bytes. Anything else aborts, which libFuzzer
// reports as a crash.
void check(const std::optional<tolvane::artwork::DecodedTexture>& texture) {
    if (!texture) return;
    // The sides are tested before the product, so a negative side never reaches the conversion to
    // size_t.
    if (texture->width <= 0 || texture->height <= 0 || texture->width > tolvane::artwork::kLargestTextureSide ||
        texture->height > tolvane::artwork::kLargestTextureSide ||
        texture->rgba.size() != static_cast<std::size_t>(texture->width) * texture->height * 4) {
        std::abort();
    }
}

void checkStream(std::span<const std::uint8_t> stream) {
    const tolvane::artwork::TexturePackPictures pictures = tolvane::artwork::texturePackPictures(stream);
    check(pictures.splash);
    check(pictures.logo);
    check(pictures.badge);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    checkStream(bytes);
    // Input that also unpacks is read a second time in its unpacked form.
    if (const auto unpacked = tolvane::artwork::decompressJdlz(bytes)) {
        if (unpacked->empty() || unpacked->size() > tolvane::artwork::kJdlzLargestOutput) std::abort();
        checkStream(*unpacked);
    }
    return 0;
}
