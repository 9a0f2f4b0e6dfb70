/*
 * Turns the texture-pack pictures decoded from a game folder into images with a note and a shape.
 * Each picture is handled on its own, so a missing one leaves its field empty and the others
 * untouched.
 */
#include "app/artwork/TexturePackArt.h"

#include "core/artwork/TexturePack.h"

namespace tolvane::app::artwork {

namespace {

// The picture takes over the decoded pixels rather than copying them.
std::optional<ExtractedArt> art(std::optional<tolvane::artwork::DecodedTexture>& texture, const std::string& packFile,
                                bool wide) {
    if (!texture) return std::nullopt;
    const QString note = QString::fromStdString(packFile) + QStringLiteral(" \u00B7 ") +
                         QString::fromUtf8(texture->name.data(), static_cast<qsizetype>(texture->name.size()));
    // The image only refers to this buffer, so the vector lives on the heap and is deleted by the
    // cleanup function once the last image sharing it is gone. Rows are packed: a width of 256
    // gives 1024 bytes per line.
    auto* pixels = new std::vector<std::uint8_t>(std::move(texture->rgba));
    const QImage image(
        pixels->data(), texture->width, texture->height, texture->width * 4, QImage::Format_RGBA8888,
        [](void* owned) { delete static_cast<std::vector<std::uint8_t>*>(owned); }, pixels);
    return ExtractedArt{image, wide, note};
}

}  // namespace

EATPKPack extractEATPKPack(const std::filesystem::path& gameFolder) {
    tolvane::artwork::TexturePackPictures pictures = tolvane::artwork::gameFolderTexturePackPictures(gameFolder);
    return EATPKPack{art(pictures.splash, pictures.splashFile, true), art(pictures.logo, pictures.logoFile, true),
                     art(pictures.badge, pictures.badgeFile, false)};
}

}  // namespace tolvane::app::artwork
