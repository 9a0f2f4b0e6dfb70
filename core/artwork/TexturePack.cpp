/*
 * Walks nested chunks of texture packs, ranks the texture records by name and size, and decodes
 * one winner for each kind of picture. A game folder's files are read whole, unpacked when they
 * carry the JDLZ magic, and passed on as a chunk stream. Within each pack, records become scored
 * candidates while the pixel blob is only remembered as a view; decoding waits until both are
 * known. Pictures already found are kept, so earlier packs and files take precedence. The spans
 * point into the file's bytes, which must outlive the walk, while the decoded pictures own their
 * pixels.
 */
#include "core/artwork/TexturePack.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <system_error>

#include "core/artwork/Dxt.h"
#include "core/artwork/Jdlz.h"

namespace tolvane::artwork {

namespace {

constexpr std::uint32_t kTexturePack = 0xB3300000;
constexpr std::uint32_t kTextureInfo = 0xB3310000;
constexpr std::uint32_t kTextureTable = 0x33310004;
constexpr std::uint32_t kTextureData = 0xB3320000;
constexpr std::uint32_t kTextureBlob = 0x33320002;
constexpr std::size_t kRecordSize = 124;
constexpr std::size_t kChunkHeader = 8;
// A file shorter than this holds no texture pack worth reading.
constexpr std::uintmax_t kShortestPackFile = 64;

// One record of the texture table as a candidate; offset and size refer to the blob and stay
// unchecked until decodeBest.
struct Texture {
    std::string name;
    std::size_t offset = 0;
    std::size_t size = 0;
    int width = 0;
    int height = 0;
    DxtFormat format = DxtFormat::dxt1;
    int score = 0;
};

// Reads little-endian and checks no bounds, so the caller must guarantee four bytes from `at`. The
// top byte is widened to unsigned first, because shifting a promoted int by 24 could reach the
// sign bit.
std::uint32_t u32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return bytes[at] | (bytes[at + 1] << 8) | (bytes[at + 2] << 16) | (std::uint32_t{bytes[at + 3]} << 24);
}

// Calls `visit(id, payload)` for each chunk of `bytes`; a chunk whose payload runs past the end ends the walk.
template <typename Visit>
void forEachChunk(std::span<const std::uint8_t> bytes, Visit&& visit) {
    std::size_t position = 0;
    // Position never passes the end, because each length is checked before it is added, so this
    // unsigned subtraction cannot wrap.
    while (bytes.size() - position >= kChunkHeader) {
        const std::uint32_t id = u32(bytes, position);
        const std::size_t length = u32(bytes, position + 4);
        const std::size_t start = position + kChunkHeader;
        // Compared with the bytes left rather than by adding length to start, so a huge declared
        // length cannot overflow where size_t is 32 bits. A payload that ends exactly at the end
        // is accepted.
        if (length > bytes.size() - start) return;
        visit(id, bytes.subspan(start, length));
        position = start + length;
    }
}

std::optional<DxtFormat> formatOf(std::uint8_t code) {
    switch (code) {
    case 0x22: return DxtFormat::dxt1;
    case 0x24: return DxtFormat::dxt3;
    case 0x23:
    case 0x26: return DxtFormat::dxt5;
    default: return std::nullopt;
    }
}

bool contains(const std::string& text, std::string_view word) { return text.find(word) != std::string::npos; }

// Touches only a to z, so the result does not depend on the locale and other bytes of a name pass
// through unchanged.
std::string upperAscii(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

struct Candidates {
    std::vector<Texture> splash;
    std::vector<Texture> logo;
    std::vector<Texture> badge;
};

// Reads fixed offsets up to byte 74, so the record must be a full kRecordSize span. The three size
// tests are independent: one texture can enter several lists, with its own score in each. A
// texture that matches no names is dropped.
void classify(std::span<const std::uint8_t> record, Candidates& candidates) {
    const auto format = formatOf(record[74]);
    if (!format) return;
    Texture texture;
    const auto nameBytes = record.subspan(12, 24);
    // A name that fills all 24 bytes has no terminator; find then returns the end and the whole
    // field is taken.
    const auto zero = std::find(nameBytes.begin(), nameBytes.end(), std::uint8_t{0});
    texture.name.assign(nameBytes.begin(), zero);
    texture.offset = u32(record, 48);
    texture.size = u32(record, 56);
    texture.width = record[68] | (record[69] << 8);
    texture.height = record[70] | (record[71] << 8);
    texture.format = *format;
    if (texture.width > kLargestTextureSide || texture.height > kLargestTextureSide) return;

    const std::string name = upperAscii(texture.name);
    if (texture.width >= 256 && texture.height >= 128) {
        int score = 0;
        if (contains(name, "SPLASH") && !contains(name, "VINYL")) {
            score = 300;
        } else if (contains(name, "TITLE") || contains(name, "COVER")) {
            score = 200;
        }
        // The penalty cancels even the best score: a SPLASH name that also contains MAP ends at 0,
        // a TITLE name at -100, and neither passes the test for a positive score.
        if (contains(name, "HEALTH") || contains(name, "MAP") || contains(name, "HUD")) score -= 300;
        if (score > 0) {
            texture.score = score;
            candidates.splash.push_back(texture);
        }
    }
    if (texture.width >= 128 && texture.height >= 48) {
        int score = 0;
        // An exact name outranks one that merely contains MENU_LOGO, 500 to 300, wherever the two
        // stand in the table.
        if (name == "U2_MENU_LOGO" || name == "MENU_LOGO" || name == "TITLE_LOGO") {
            score = 500;
        } else if (contains(name, "MENU_LOGO")) {
            score = 300;
        }
        if (score > 0) {
            texture.score = score;
            candidates.logo.push_back(texture);
        }
    }
    if (texture.width >= 64 && texture.height >= 32) {
        int score = 0;
        if (name == "DECAL_ICON_NFSU2" || contains(name, "DECAL_ICON_NFS")) {
            score = 500;
        } else if (name == "EA_GAMES_LOGO") {
            score = 150;
        }
        if (score > 0) {
            texture.score = score;
            candidates.badge.push_back(texture);
        }
    }
}

// The winner of one list, decoded; absent when its bytes lie outside the blob. Lower candidates are not tried.
std::optional<DecodedTexture> decodeBest(std::vector<Texture>& list, std::span<const std::uint8_t> blob) {
    if (list.empty()) return std::nullopt;
    // Stable, so among equal scores the texture listed first in the pack wins.
    std::stable_sort(list.begin(), list.end(), [](const Texture& a, const Texture& b) { return a.score > b.score; });
    const Texture& best = list.front();
    // The offset is tested first, which keeps the subtraction from wrapping. With a blob of 1000
    // bytes and an offset of 900, a size of 100 passes and 101 does not.
    if (best.offset > blob.size() || best.size > blob.size() - best.offset) return std::nullopt;
    // A size too small for the dimensions still decodes; decodeDxt leaves the pixels it does not
    // reach transparent black.
    DecodedTexture decoded{best.name, best.width, best.height,
                           decodeDxt(best.format, blob.subspan(best.offset, best.size), best.width, best.height)};
    return decoded;
}

// Decoding comes after the whole walk, so the info and data chunks may stand in either order.
// Candidates from several tables are pooled, and if there are several blobs the last one serves
// them all.
void readContainer(std::span<const std::uint8_t> container, TexturePackPictures& pictures) {
    Candidates candidates;
    std::optional<std::span<const std::uint8_t>> blob;
    forEachChunk(container, [&](std::uint32_t id, std::span<const std::uint8_t> payload) {
        if (id == kTextureInfo) {
            forEachChunk(payload, [&](std::uint32_t innerId, std::span<const std::uint8_t> table) {
                if (innerId != kTextureTable) return;
                // A tail shorter than one record is ignored: a table of 300 bytes yields two
                // records and leaves 52 bytes unread.
                for (std::size_t at = 0; table.size() - at >= kRecordSize; at += kRecordSize) {
                    classify(table.subspan(at, kRecordSize), candidates);
                }
            });
        } else if (id == kTextureData) {
            forEachChunk(payload, [&](std::uint32_t innerId, std::span<const std::uint8_t> data) {
                if (innerId != kTextureBlob) return;
                std::size_t start = 0;
                // Skips the leading filler in whole groups of four 0x11 bytes. Record offsets
                // count from the first byte after it, so keeping the filler would shift every
                // texture.
                while (data.size() - start >= 4 && data[start] == 0x11 && data[start + 1] == 0x11 &&
                       data[start + 2] == 0x11 && data[start + 3] == 0x11) {
                    start += 4;
                }
                blob = data.subspan(start);
            });
        }
    });
    if (!blob) return;
    // A failed decode leaves the picture absent, so a later pack in the stream can still supply
    // it.
    if (!pictures.splash) pictures.splash = decodeBest(candidates.splash, *blob);
    if (!pictures.logo) pictures.logo = decodeBest(candidates.logo, *blob);
    if (!pictures.badge) pictures.badge = decodeBest(candidates.badge, *blob);
}

std::optional<std::vector<std::uint8_t>> readPackFile(const std::filesystem::path& file) {
    std::error_code error;
    // With an error code passed in, a missing or unreadable path yields false instead of throwing.
    if (!std::filesystem::is_regular_file(file, error)) return std::nullopt;
    const std::uintmax_t size = std::filesystem::file_size(file, error);
    if (error || size < kShortestPackFile || size > kLargestPackFile) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
    // A read that delivers fewer bytes than the size taken above, as when the file shrinks in
    // between, rejects the file.
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())))
        return std::nullopt;
    return bytes;
}

}  // namespace

TexturePackPictures texturePackPictures(std::span<const std::uint8_t> stream) {
    TexturePackPictures pictures;
    forEachChunk(stream, [&](std::uint32_t id, std::span<const std::uint8_t> payload) {
        if (id == kTexturePack) readContainer(payload, pictures);
    });
    return pictures;
}

TexturePackPictures gameFolderTexturePackPictures(const std::filesystem::path& gameFolder) {
    // The second and third entries differ only in case: they are separate files on a
    // case-sensitive file system and the same file elsewhere.
    static constexpr std::array<const char*, 4> kPackFiles = {"FRONTEND/FrontB.lzc", "FRONTEND/FrontA.bun",
                                                              "FRONTEND/FRONTA.BUN", "GLOBAL/FrontB.lzc"};
    TexturePackPictures merged;
    for (const char* relative : kPackFiles) {
        const std::filesystem::path file = gameFolder / relative;
        std::optional<std::vector<std::uint8_t>> bytes = readPackFile(file);
        if (!bytes) continue;
        if (hasJdlzMagic(*bytes)) {
            // The unpacked bytes replace the packed ones only after the call returns, so the span
            // passed in stays valid throughout.
            bytes = decompressJdlz(*bytes);
            if (!bytes) continue;
        }
        // Each file is searched for all three kinds, even those already merged; the tests below
        // then keep the earlier picture and its file name together.
        TexturePackPictures found = texturePackPictures(*bytes);
        const std::string name = file.filename().string();
        if (!merged.splash && found.splash) {
            merged.splash = std::move(found.splash);
            merged.splashFile = name;
        }
        if (!merged.logo && found.logo) {
            merged.logo = std::move(found.logo);
            merged.logoFile = name;
        }
        if (!merged.badge && found.badge) {
            merged.badge = std::move(found.badge);
            merged.badgeFile = name;
        }
        if (merged.complete()) break;
    }
    return merged;
}

}  // namespace tolvane::artwork
