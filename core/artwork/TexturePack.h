#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

// The front-end pictures of the chunked texture packs (TPK) some Windows games keep in "FRONTEND" and "GLOBAL":
// a splash, a logo and a small badge, ranked by name and size and decoded from DXT blocks.
namespace tolvane::artwork {

// One decoded texture: straight RGBA, rows top to bottom, width x 4 bytes a row.
struct DecodedTexture {
    std::string name;  // as stored in the pack (not upper-cased)
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
};

struct TexturePackPictures {
    std::optional<DecodedTexture> splash;
    std::optional<DecodedTexture> logo;
    std::optional<DecodedTexture> badge;
    // The pack file that gave each picture (its last path component); empty for a stream.
    std::string splashFile;
    std::string logoFile;
    std::string badgeFile;

    bool complete() const { return splash && logo && badge; }
};

// A texture wider or higher than this is never a candidate: its pixels alone would take 256 MiB.
inline constexpr int kLargestTextureSide = 8192;
// A pack file larger than this is skipped unread.
inline constexpr std::uintmax_t kLargestPackFile = 128u * 1024 * 1024;

// The pictures of one chunk stream (an unpacked or raw pack file): in each texture pack, the best candidate of
// each kind not yet found is decoded; a kind found in an earlier pack keeps its picture.
TexturePackPictures texturePackPictures(std::span<const std::uint8_t> stream);

// The pictures of a game folder's front-end packs, tried in a fixed order ("FRONTEND/FrontB.lzc",
// "FRONTEND/FrontA.bun", "FRONTEND/FRONTA.BUN", "GLOBAL/FrontB.lzc"): each kind takes its picture from the first
// file that has one; the search ends once all three are found. Missing, short, oversized or undecodable files
// are skipped.
TexturePackPictures gameFolderTexturePackPictures(const std::filesystem::path& gameFolder);

}  // namespace tolvane::artwork
