#include "app/kit/LocalGameBundleBuilder.h"

#include <unistd.h>

#include <chrono>
#include <system_error>
#include <vector>

#include "app/artwork/ExecutableArt.h"
#include "app/artwork/GameFolders.h"
#include "app/artwork/ImageFiles.h"
#include "app/artwork/LocalArtwork.h"
#include "app/artwork/LocalGameFileKey.h"
#include "app/artwork/TexturePackArt.h"
#include "app/kit/ArtComposition.h"
#include "app/kit/KitFacts.h"
#include "app/paths/Paths.h"
#include "app/store/StoreFiles.h"
#include "core/model/JsonDecoding.h"
#include "core/text/AsciiCase.h"

namespace tolvane::app::kit {

namespace fs = std::filesystem;

namespace {

constexpr const char* kGeneratedNote = "Generated Tolvane asset kit";

// The pictures found for the game, each looked for once.
struct PictureSources {
    std::optional<artwork::ExtractedArt> art;
    artwork::EATPKPack pack;
    artwork::PEArtResult executable;
    QImage autorunIcon;
    std::optional<artwork::ExtractedArt> folderIcon;
};

bool isWritableFolder(const std::optional<fs::path>& folder) { return folder && ::access(folder->c_str(), W_OK) == 0; }

void mirror(const QImage& image, const char* name, const std::optional<fs::path>& gameFolder) {
    if (isWritableFolder(gameFolder)) artwork::writePngAtomically(image, *gameFolder / name);
}

QImage pictureOf(const std::optional<artwork::ExtractedArt>& art) { return art ? art->image : QImage(); }

PictureSources gatherPictures(const importer::ImportedGame& game, const KitFacts& facts, bool forceRefresh,
                              const std::optional<fs::path>& gameFolder, const std::optional<fs::path>& mountFolder) {
    const fs::path target(game.targetPath);
    PictureSources sources;
    sources.art = artwork::resolveArtwork(QString::fromStdString(game.targetPath),
                                          QString::fromStdString(game.workingDirectory.value_or("")), forceRefresh);
    if (gameFolder) sources.pack = artwork::extractEATPKPack(*gameFolder);
    if (text::asciiLowercased(target.extension().string()) == ".exe") {
        sources.executable = artwork::extractFromPEExecutable(target);
    }
    if (facts.autorun && facts.autorun->resolvedIconPath) {
        sources.autorunIcon = artwork::readImageFile(QString::fromStdString(facts.autorun->resolvedIconPath->string()));
    }
    if (gameFolder) sources.folderIcon = artwork::scanGameFolderForIcon(*gameFolder);
    if (!sources.folderIcon && mountFolder) sources.folderIcon = artwork::scanGameFolderForIcon(*mountFolder);
    return sources;
}

std::optional<QImage> chooseSplash(const PictureSources& sources) {
    if (sources.art && sources.art->isWideCover) return sources.art->image;
    if (sources.pack.splash) return sources.pack.splash->image;
    if (sources.executable.wideSplash) return sources.executable.wideSplash->image;
    return std::nullopt;
}

QImage chooseBadge(const PictureSources& sources) {
    if (sources.pack.badgeIcon) return sources.pack.badgeIcon->image;
    if (!sources.autorunIcon.isNull()) return sources.autorunIcon;
    if (sources.folderIcon) return sources.folderIcon->image;
    if (sources.executable.icon) return sources.executable.icon->image;
    if (sources.art && !sources.art->isWideCover) return sources.art->image;
    return {};
}

std::string artSourceNote(const PictureSources& sources, const KitFacts& facts) {
    std::vector<QString> notes;
    if (sources.art) notes.push_back(sources.art->sourceNote);
    if (sources.pack.logo && std::find(notes.begin(), notes.end(), sources.pack.logo->sourceNote) == notes.end()) {
        notes.push_back(sources.pack.logo->sourceNote);
    }
    if (facts.autorun && facts.autorun->iconRelativePath) notes.push_back(QStringLiteral("autorun.inf icon"));
    if (notes.empty()) return kGeneratedNote;
    QString joined;
    for (const QString& note : notes) joined += (joined.isEmpty() ? QString() : QStringLiteral(" + ")) + note;
    return joined.toStdString();
}

// Writes the picture into the kit; its path when that worked.
std::optional<std::string> writeKitPicture(const QImage& image, const fs::path& file) {
    if (image.isNull() || !artwork::writePngAtomically(image, file)) return std::nullopt;
    return file.string();
}

}  // namespace

std::optional<tolvane::kit::LocalGameMetadata> kitRecord(const importer::ImportedGame& game) {
    if (!game.metadata) return std::nullopt;
    return model::decodeOrAbsent(*game.metadata, tolvane::kit::LocalGameMetadata::fromJson);
}

fs::path assetDirectory(const QString& targetPath) {
    return Paths::support() / "GameAssets" / artwork::localGameFileKey(targetPath).toStdString();
}

tolvane::kit::LocalGameMetadata buildPack(const importer::ImportedGame& game, bool forceRefresh) {
    const fs::path target(game.targetPath);
    const std::optional<fs::path> gameFolder =
        artwork::resolvedGameDirectory(target, QString::fromStdString(game.workingDirectory.value_or("")));
    std::optional<fs::path> mountFolder;
    std::error_code error;
    if (game.mountPoint && fs::is_directory(*game.mountPoint, error)) mountFolder = fs::path(*game.mountPoint);
    const fs::path kit = assetDirectory(QString::fromStdString(game.targetPath));
    fs::create_directories(kit, error);

    const KitFacts facts = gatherKitFacts(game, gameFolder, mountFolder);
    const PictureSources sources = gatherPictures(game, facts, forceRefresh, gameFolder, mountFolder);
    const std::optional<QImage> splash = chooseSplash(sources);
    const QImage splashPicture = splash.value_or(QImage());
    const QImage badge = chooseBadge(sources);

    const QImage icon = composeSquareIcon(badge, splashPicture, facts.displayTitle, facts.accent);
    const QImage logo = prepareTransparentLogo(pictureOf(sources.pack.logo));
    const QImage capsule = composeWideCapsule(splash, badge, logo, facts.displayTitle, facts.accent);
    const QImage hero = composeHeroBanner(splashPicture, badge, facts.accent);
    const QImage poster = composePortraitPoster(splashPicture, badge, logo, facts.displayTitle, facts.accent);

    tolvane::kit::LocalGameMetadata record;
    record.iconPath = writeKitPicture(icon, kit / "icon.png");
    if (record.iconPath) mirror(icon, ".tolvane-icon.png", gameFolder);
    record.coverPath = writeKitPicture(capsule, kit / "cover.png");
    if (record.coverPath && gameFolder && !fs::exists(*gameFolder / artwork::kGameFolderCoverName, error)) {
        mirror(capsule, artwork::kGameFolderCoverName, gameFolder);
    }
    record.heroPath = writeKitPicture(hero, kit / "hero.png");
    if (record.heroPath) mirror(hero, ".tolvane-hero.png", gameFolder);
    record.posterPath = writeKitPicture(poster, kit / "poster.png");
    if (record.posterPath) mirror(poster, ".tolvane-poster.png", gameFolder);
    record.logoPath = writeKitPicture(logo, kit / "logo.png");
    if (record.logoPath) mirror(logo, ".tolvane-logo.png", gameFolder);

    record.productName = facts.productName;
    record.developer = facts.developer;
    record.fileDescription = facts.fileDescription;
    record.version = facts.version;
    record.copyright = facts.copyright;
    record.releaseYear = facts.releaseYear;
    record.architecture = facts.architecture;
    record.graphicsAPI = facts.graphicsAPI;
    record.engineHint = facts.engineHint;
    record.genre = facts.genre;
    record.controlsSummary = facts.controlsSummary;
    record.diskSizeBytes = facts.diskSizeBytes;
    record.sourceFormatLabel = facts.sourceFormatLabel;
    record.autorunLabel = facts.autorun ? facts.autorun->label : std::nullopt;
    record.artSourceNote = artSourceNote(sources, facts);
    record.summary = kitSummary(facts);
    record.assetsDirectoryPath = kit.string();
    record.infoJSONPath = (kit / "info.json").string();
    if (const auto previous = kitRecord(game)) record.steamShortcutAppID = previous->steamShortcutAppID;
    // Whole seconds, as the JSON form keeps it, so a record read back equals the one returned.
    record.extractedAt = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());

    const std::string json = tolvane::kit::infoJsonText(record);
    storefiles::writeFile(kit / "info.json", json);
    if (isWritableFolder(gameFolder)) storefiles::writeFile(*gameFolder / ".tolvane-info.json", json);
    return record;
}

}  // namespace tolvane::app::kit
