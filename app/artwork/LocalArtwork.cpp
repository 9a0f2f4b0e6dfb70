/*
 * Resolves a target path to one picture by trying sources in a fixed order and stopping at the
 * first hit. Image files in the game folder are filtered and scored from their headers, and only
 * the best few are decoded. Finds go into the process-wide store under the target path; covers are
 * also handed to persistCover, while icons stay in memory only. That split matters, because a
 * saved icon would be taken for a cover by the next run and hide better sources. The order of the
 * steps is therefore the ranking of the sources.
 */
#include "app/artwork/LocalArtwork.h"

#include <QAbstractFileIconProvider>
#include <QFileInfo>
#include <QIcon>

#include <algorithm>
#include <array>
#include <set>
#include <system_error>

#include "app/artwork/ExecutableArt.h"
#include "app/artwork/GameFolders.h"
#include "app/artwork/ImageFiles.h"
#include "app/artwork/IntroMovieArt.h"
#include "app/artwork/LocalArtStore.h"
#include "app/artwork/TexturePackArt.h"

namespace tolvane::app::artwork {

namespace fs = std::filesystem;

namespace {

constexpr std::array<const char*, 16> kSavedCoverNames = {
    ".tolvane-cover.png", "tolvane-cover.png", "tolvane-cover.jpg", "cover.png",  "cover.jpg",  "header.jpg",
    "header.png",         "splash.png",        "splash.jpg",        "splash.bmp", "banner.png", "banner.jpg",
    "boxart.png",         "boxart.jpg",        "folder.jpg",        "folder.png"};
constexpr std::array<const char*, 12> kScanFolders = {
    "",   "Splash", "Content/Splash", "Engine/Content/Splash", "Resources", "Assets", "Art", "Images", "Media",
    "UI", "Data",   "Support"};
constexpr std::array<const char*, 11> kCoverWords = {"splash", "cover",  "title", "header", "banner", "hero",
                                                     "keyart", "boxart", "front", "poster", "loading"};
// Matched anywhere in the lowered full path. A fragment with a slash at both ends names a folder,
// while "/crash" and "/unins" also match the beginning of a file name such as "crashreport.png".
constexpr std::array<const char*, 6> kExcludedFragments = {"/ea help/", "/directx/", "/redist/",
                                                           "/crash",    "/unins",    "tempintfiles"};
constexpr std::array<const char*, 7> kImageExtensions = {"png", "jpg", "jpeg", "bmp", "webp", "tif", "tiff"};

// In bytes, both ends included. The test runs before a file is opened, so tiny interface pieces
// and huge textures cost no header read.
constexpr std::uintmax_t kSmallestScannedFile = 12'000;
constexpr std::uintmax_t kLargestScannedFile = 25'000'000;
constexpr int kAppIconSide = 512;

QString text(const fs::path& path) { return QString::fromStdString(path.string()); }
QString fileName(const fs::path& path) { return QString::fromStdString(path.filename().string()); }

bool isImageExtension(const fs::path& file) {
    const QString extension = QString::fromStdString(file.extension().string()).toLower();
    return std::any_of(kImageExtensions.begin(), kImageExtensions.end(),
                       [&](const char* known) { return extension == QLatin1Char('.') + QLatin1String(known); });
}

bool isHidden(const fs::path& path) { return path.filename().string().starts_with('.'); }

struct Candidate {
    fs::path file;
    int score = 0;
};

// The score of an image file that passed the size and shape tests.
int coverScore(const fs::path& file, QSize size, int depth) {
    const QString name = QString::fromStdString(file.stem().string()).toLower();
    // Example: "splash.png" of 1920 x 1080 at depth 1 gets 120 for the word, 60 for its aspect of
    // 1.78, 80 for its area (207, capped) and 20 for its depth, 280 in all. A 256 x 256 "logo.png"
    // at depth 2 gets 50 + 6 = 56.
    int score = 0;
    if (std::any_of(kCoverWords.begin(), kCoverWords.end(),
                    [&](const char* word) { return name.contains(QLatin1String(word)); })) {
        score += 120;
    }
    if (name.contains(QLatin1String("logo"))) score += 50;
    const double aspect = static_cast<double>(size.width()) / size.height();
    if (aspect >= 1.25 && aspect <= 2.35) score += 60;
    // The product is taken in 64 bits, since the sides come from a file's header and could
    // overflow an int.
    score += static_cast<int>(std::min<std::int64_t>(std::int64_t{size.width()} * size.height() / 10'000, 80));
    if (depth == 1) score += 20;
    return score;
}

// The tests run from cheap to costly: file type and name, then size on disk, and only then the
// header. The height test also comes before the division, so neither the aspect here nor the one
// in coverScore divides by zero.
std::optional<Candidate> judge(const fs::directory_entry& entry, int depth) {
    std::error_code error;
    // is_regular_file looks through a symbolic link to its target, so links need the second test
    // to be kept out.
    if (!entry.is_regular_file(error) || entry.is_symlink(error) || !isImageExtension(entry.path())) {
        return std::nullopt;
    }
    const QString lowered = text(entry.path()).toLower();
    if (std::any_of(kExcludedFragments.begin(), kExcludedFragments.end(),
                    [&](const char* fragment) { return lowered.contains(QLatin1String(fragment)); })) {
        return std::nullopt;
    }
    const std::uintmax_t size = entry.file_size(error);
    if (error || size < kSmallestScannedFile || size > kLargestScannedFile) return std::nullopt;
    const std::optional<QSize> pixels = imageFileSize(text(entry.path()));
    if (!pixels || pixels->width() < 240 || pixels->height() < 140) return std::nullopt;
    const double aspect = static_cast<double>(pixels->width()) / pixels->height();
    if (aspect < 0.9 || aspect > 3.2) return std::nullopt;
    return Candidate{entry.path(), coverScore(entry.path(), *pixels, depth)};
}

// Adds the judged files of one folder and its direct subfolders. Errors do not throw: they end the
// walk, and the candidates collected so far stay.
void walk(const fs::path& folder, std::set<fs::path>& seen, std::vector<Candidate>& candidates) {
    std::error_code error;
    if (!fs::is_directory(fs::symlink_status(folder, error))) return;  // walks follow no symbolic links
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, error);
    for (; !error && it != fs::recursive_directory_iterator(); it.increment(error)) {
        const fs::directory_entry& entry = *it;
        const int depth = it.depth() + 1;
        // The dot rule also keeps a saved ".tolvane-cover.png" out of the scan, so a forced
        // refresh does not find its own earlier result.
        if (isHidden(entry.path())) {
            it.disable_recursion_pending();
            continue;
        }
        if (depth >= 2) it.disable_recursion_pending();  // what lies below is three levels down
        if (depth >= 3) continue;
        // The scanned folders overlap, and the first visit counts. A file in "Splash" is met from
        // the game folder at depth 2, so the later walk of "Splash" itself neither lists it twice
        // nor gives it the depth bonus.
        if (!seen.insert(entry.path()).second) continue;
        if (std::optional<Candidate> candidate = judge(entry, depth)) candidates.push_back(*candidate);
    }
}

ExtractedArt savedCover(const QImage& image, const fs::path& file) {
    // Counts as wide from 240 pixels and an aspect of 1.15: 460 x 215 does, 256 x 256 does not.
    // The max keeps a null image's height of 0 from being a divisor.
    const bool wide = image.width() >= 240 && static_cast<double>(image.width()) / std::max(image.height(), 1) >= 1.15;
    return ExtractedArt{image, wide, fileName(file)};
}

std::optional<ExtractedArt> applicationIcon(const QString& targetPath) {
    const QAbstractFileIconProvider provider;
    const QIcon icon = provider.icon(QFileInfo(targetPath));
    // The size is an upper bound: QIcon may give a smaller pixmap, but does not scale one up.
    const QImage image = icon.pixmap(kAppIconSide, kAppIconSide).toImage();
    if (image.isNull()) return std::nullopt;
    return ExtractedArt{image, false, QStringLiteral("macOS .app icon")};
}

}  // namespace

std::vector<fs::path> existingCoverCandidates(const std::optional<fs::path>& gameFolder, const fs::path& cacheFile) {
    std::vector<fs::path> files;
    if (gameFolder) {
        for (const char* name : kSavedCoverNames) files.push_back(*gameFolder / name);
    }
    // Added with or without a game folder, so the list is never empty.
    files.push_back(cacheFile);
    return files;
}

QImage loadValidatedImage(const fs::path& file, int minWidth, int minHeight) {
    std::error_code error;
    // A folder that happens to be called "cover.png" stops here, as does a missing file; both give
    // a null image rather than an error.
    if (!fs::is_regular_file(file, error)) return {};
    return readImageFileAtLeast(text(file), QSize(minWidth, minHeight));
}

std::optional<ExtractedArt> scanGameFolderForCover(const fs::path& gameFolder) {
    std::set<fs::path> seen;
    std::vector<Candidate> candidates;
    // The game folder comes first and is passed as it is, since appending the empty name would
    // leave a trailing slash on the path.
    for (const char* folder : kScanFolders) walk(*folder ? gameFolder / folder : gameFolder, seen, candidates);
    // Stable, so that equal scores keep the order in which the walks met the files.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.score > b.score; });
    // A header can be sound while the pixels are not, so the next best files stand in for one that
    // fails to decode. After three the scan gives up, which bounds the decoding work.
    const std::size_t tried = std::min<std::size_t>(candidates.size(), 3);
    for (std::size_t i = 0; i < tried; ++i) {
        const QImage image = loadValidatedImage(candidates[i].file, 240, 140);
        if (!image.isNull()) return ExtractedArt{image, true, fileName(candidates[i].file)};
    }
    return std::nullopt;
}

std::optional<ExtractedArt> scanGameFolderForIcon(const fs::path& gameFolder) {
    std::error_code error;
    std::vector<fs::path> icons;
    for (fs::directory_iterator it(gameFolder, error); !error && it != fs::directory_iterator(); it.increment(error)) {
        const fs::path& file = it->path();
        const QString name = fileName(file).toLower();
        if (isHidden(file) || !name.endsWith(QLatin1String(".ico")) || name.contains(QLatin1String("unins"))) continue;
        icons.push_back(file);
    }
    // Directory iteration has no defined order; sorting makes the same icon win on every run.
    std::sort(icons.begin(), icons.end());
    for (const fs::path& file : icons) {
        const QImage image = readImageFile(text(file));
        if (!image.isNull() && image.width() >= 24) return ExtractedArt{image, false, fileName(file)};
    }
    return std::nullopt;
}

std::optional<ExtractedArt> resolveArtwork(const QString& targetPath, const QString& workingDirectory,
                                           bool forceRefresh) {
    BoundedLocalArtStore& store = BoundedLocalArtStore::shared();
    if (!forceRefresh) {
        // Only a picture ends the call here. Remembered misses are not consulted, so a caller that
        // wants to spare itself a repeated search asks hasKnownOutcome first, as LocalCoverLoader
        // does.
        if (std::optional<ExtractedArt> cached = store.cachedArt(targetPath)) return cached;
    }
    const fs::path target = targetPath.toStdString();
    const std::optional<fs::path> gameFolder = resolvedGameDirectory(target, workingDirectory);
    const fs::path cacheFile = coverCacheFile(targetPath);
    const auto stored = [&](const ExtractedArt& art) { return std::optional(store.storeHit(art, targetPath)); };
    const auto persisted = [&](const ExtractedArt& art) {
        // Saved under the cache file as well as the game folder, so a target without a resolved
        // folder still has a place for its cover.
        persistCover(art.image, gameFolder, cacheFile);
        return stored(art);
    };

    if (!forceRefresh) {
        for (const fs::path& file : existingCoverCandidates(gameFolder, cacheFile)) {
            const QImage image = loadValidatedImage(file, 160, 90);
            // Already on disk, so it is stored in memory without being written again.
            if (!image.isNull()) return stored(savedCover(image, file));
        }
    }
    if (gameFolder) {
        if (std::optional<ExtractedArt> cover = scanGameFolderForCover(*gameFolder)) return persisted(*cover);
        if (std::optional<ExtractedArt> splash = extractEATPKPack(*gameFolder).splash) return persisted(*splash);
    }
    const QString extension = QFileInfo(targetPath).suffix().toLower();
    std::optional<ExtractedArt> programIcon;
    std::error_code error;
    if (extension == QLatin1String("exe") && fs::exists(target, error)) {
        PEArtResult program = extractFromPEExecutable(target);
        if (program.wideSplash) return persisted(*program.wideSplash);
        // A wide splash ends the search, but the program's icon is only held back: a movie frame
        // or an ".ico" file still goes before it.
        programIcon = std::move(program.icon);
    }
    if (extension == QLatin1String("app")) {
        // An application's icon is never written to disk, and an application is never a miss.
        if (std::optional<ExtractedArt> icon = applicationIcon(targetPath)) return stored(*icon);
    } else if (gameFolder) {
        if (std::optional<ExtractedArt> frame = extractFromIntroMovie(*gameFolder)) return persisted(*frame);
        if (std::optional<ExtractedArt> icon = scanGameFolderForIcon(*gameFolder)) return stored(*icon);
    }
    if (programIcon) return stored(*programIcon);
    // Reached only when every source came up empty. From then on startLoad answers this target
    // from memory until the miss is forgotten.
    store.storeMiss(targetPath);
    return std::nullopt;
}

}  // namespace tolvane::app::artwork
