#include "app/kit/LocalGameBundleBuilder.h"

#include <unistd.h>

#include <chrono>
#include <future>
#include <system_error>
#include <vector>

#include "app/artwork/ApplicationIcon.h"
#include "app/artwork/ExecutableArt.h"
#include "app/artwork/GameFolders.h"
#include "app/artwork/ImageFiles.h"
#include "app/artwork/LocalArtStore.h"
#include "app/artwork/LocalArtwork.h"
#include "app/artwork/LocalGameFileKey.h"
#include "app/artwork/TexturePackArt.h"
#include "app/files/StateFiles.h"
#include "app/kit/ArtComposition.h"
#include "app/kit/KitFacts.h"
#include "app/paths/Paths.h"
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
    QImage applicationIcon;
};

// The game folder the kit is mirrored into: one the import unpacked the game into, when it may be written. A
// game linked in place lies in the user's own folder, which may hold other games (a folder of ROMs), whose
// mirrors would overwrite each other; its kit stays in the support folder alone.
std::optional<fs::path> mirrorFolder(const importer::ImportedGame& game, const std::optional<fs::path>& gameFolder) {
    const std::optional<fs::path> unpacked = unpackedGameFolder(game);
    if (!gameFolder || !unpacked || ::access(gameFolder->c_str(), W_OK) != 0) return std::nullopt;
    std::error_code error;
    const fs::path below = fs::weakly_canonical(*gameFolder, error).lexically_relative(*unpacked);
    if (error || below.empty() || *below.begin() == "..") return std::nullopt;
    return gameFolder;
}

// The file of that name in the mirror folder, when there is one.
std::optional<fs::path> mirrorFile(const std::optional<fs::path>& folder, const char* name) {
    if (!folder) return std::nullopt;
    return *folder / name;
}

QImage pictureOf(const std::optional<artwork::ExtractedArt>& art) { return art ? art->image : QImage(); }

PictureSources gatherPictures(const importer::ImportedGame& game, const KitFacts& facts, bool forceRefresh,
                              const std::optional<fs::path>& gameFolder, const std::optional<fs::path>& mountFolder) {
    const fs::path target(game.targetPath);
    // The resolver may decode and save a large cover; the game's own pictures are read meanwhile.
    std::future<std::optional<artwork::ExtractedArt>> art = std::async(std::launch::async, [&game, forceRefresh] {
        return artwork::resolveArtwork(QString::fromStdString(game.targetPath),
                                       QString::fromStdString(game.workingDirectory.value_or("")), forceRefresh);
    });
    PictureSources sources;
    if (gameFolder) sources.pack = artwork::extractEATPKPack(*gameFolder);
    if (text::asciiLowercased(target.extension().string()) == ".exe") {
        sources.executable = artwork::extractFromPEExecutable(target);
    }
    if (facts.autorun && facts.autorun->resolvedIconPath) {
        sources.autorunIcon = artwork::readImageFile(QString::fromStdString(facts.autorun->resolvedIconPath->string()));
    }
    if (gameFolder) sources.folderIcon = artwork::scanGameFolderForIcon(*gameFolder);
    if (!sources.folderIcon && mountFolder) sources.folderIcon = artwork::scanGameFolderForIcon(*mountFolder);
    // A program of this system shows the icon its desktop entry names, as the desktop's own menus do.
    if (game.kind == importer::ImportedGameKind::macApp)
        sources.applicationIcon = artwork::applicationIcon(target, kIconSize.width());
    sources.art = art.get();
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
    if (!sources.applicationIcon.isNull()) return sources.applicationIcon;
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

// Writes the picture into the kit and, when that worked, the same file to the mirror; the kit file's path when
// it was written. The picture is encoded once for both.
std::optional<std::string> writeKitPicture(const QImage& image, const fs::path& file,
                                           const std::optional<fs::path>& mirror) {
    const QByteArray png = artwork::pngData(image);
    if (!artwork::writeFileAtomically(png, file)) return std::nullopt;
    if (mirror) artwork::writeFileAtomically(png, *mirror);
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

    const std::optional<fs::path> mirror = mirrorFolder(game, gameFolder);
    const KitFacts facts = gatherKitFacts(game, gameFolder, mountFolder);
    const PictureSources sources = gatherPictures(game, facts, forceRefresh, gameFolder, mountFolder);
    const std::optional<QImage> splash = chooseSplash(sources);
    const QImage splashPicture = splash.value_or(QImage());
    const QImage badge = chooseBadge(sources);

    // The two pictures drawn over the blurred splash take the longest: each is drawn and written on a thread of
    // its own while this one does the other three.
    const QImage logo = prepareTransparentLogo(pictureOf(sources.pack.logo));
    std::future<std::optional<std::string>> hero = std::async(std::launch::async, [&] {
        return writeKitPicture(composeHeroBanner(splashPicture, badge, facts.accent), kit / "hero.png",
                               mirrorFile(mirror, ".tolvane-hero.png"));
    });
    std::future<std::optional<std::string>> poster = std::async(std::launch::async, [&] {
        return writeKitPicture(composePortraitPoster(splashPicture, badge, logo, facts.displayTitle, facts.accent),
                               kit / "poster.png", mirrorFile(mirror, ".tolvane-poster.png"));
    });

    tolvane::kit::LocalGameMetadata record;
    record.iconPath = writeKitPicture(composeSquareIcon(badge, splashPicture, facts.displayTitle, facts.accent),
                                      kit / "icon.png", mirrorFile(mirror, ".tolvane-icon.png"));
    // The capsule is the game's cover where none was saved before: beside an unpacked game, else in the support
    // folder's cover file of the game, which the covers are looked up in as well.
    std::optional<fs::path> coverMirror = mirror ? mirrorFile(mirror, artwork::kGameFolderCoverName)
                                                 : artwork::coverCacheFile(QString::fromStdString(game.targetPath));
    if (fs::exists(*coverMirror, error)) coverMirror.reset();
    record.coverPath = writeKitPicture(composeWideCapsule(splash, badge, logo, facts.displayTitle, facts.accent),
                                       kit / "cover.png", coverMirror);
    // The lookup above may have found no cover and remembered so, which would keep the cover just written out of
    // the game's tiles: the next lookup looks again.
    if (coverMirror && record.coverPath)
        artwork::BoundedLocalArtStore::shared().clear(QString::fromStdString(game.targetPath));
    record.logoPath = writeKitPicture(logo, kit / "logo.png", mirrorFile(mirror, ".tolvane-logo.png"));
    record.heroPath = hero.get();
    record.posterPath = poster.get();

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
    statefiles::writeFile(kit / "info.json", json);
    if (mirror) statefiles::writeFile(*mirror / ".tolvane-info.json", json);
    return record;
}

}  // namespace tolvane::app::kit
