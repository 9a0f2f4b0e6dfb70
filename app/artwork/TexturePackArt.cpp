#include "app/artwork/TexturePackArt.h"

#include "core/artwork/TexturePack.h"

namespace tolvane::app::artwork {

namespace {

std::optional<ExtractedArt> art(const std::optional<tolvane::artwork::DecodedTexture>& texture,
                                const std::string& packFile, bool wide) {
    if (!texture) return std::nullopt;
    const QImage view(texture->rgba.data(), texture->width, texture->height, texture->width * 4,
                      QImage::Format_RGBA8888);
    const QString note = QString::fromStdString(packFile) + QStringLiteral(" \u00B7 ") +
                         QString::fromUtf8(texture->name.data(), static_cast<qsizetype>(texture->name.size()));
    return ExtractedArt{view.copy(), wide, note};
}

}  // namespace

EATPKPack extractEATPKPack(const std::filesystem::path& gameFolder) {
    const tolvane::artwork::TexturePackPictures pictures = tolvane::artwork::gameFolderTexturePackPictures(gameFolder);
    return EATPKPack{art(pictures.splash, pictures.splashFile, true), art(pictures.logo, pictures.logoFile, true),
                     art(pictures.badge, pictures.badgeFile, false)};
}

}  // namespace tolvane::app::artwork
