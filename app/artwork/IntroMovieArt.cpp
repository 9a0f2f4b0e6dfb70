/*
 * Turns a game's movie into a wide cover by having ffmpeg write a single frame to a temporary PNG.
 * The movie is chosen by name alone, ffmpeg is located, one or two runs fetch a frame, and dark
 * rows are trimmed from it; without a movie, ffmpeg or a frame the result is nullopt. Calls share
 * no mutable state, and each run writes to a randomly named file, so parallel calls do not
 * collide.
 */
#include "app/artwork/IntroMovieArt.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QUuid>

#include <array>
#include <cstring>
#include <system_error>

#include "app/artwork/ImageFiles.h"
#include "core/artwork/Letterbox.h"

namespace tolvane::app::artwork {

namespace fs = std::filesystem;

namespace {

constexpr int kFfmpegLimitMs = 10'000;
constexpr std::array<const char*, 7> kMovieFolders = {"MOVIES", "Movies",      "Videos",     "Video",
                                                      "Media",  "Data/Movies", "Data/Videos"};
// Files of either list count as movies, but only these get the early try at 6 s. Suffixes are
// lowercased before the lookup, so the entries must be lower case.
const QStringList kFrameworkExtensions = {QStringLiteral("mp4"), QStringLiteral("mov"), QStringLiteral("m4v")};
const QStringList kOtherExtensions = {QStringLiteral("vp6"),  QStringLiteral("bik"), QStringLiteral("avi"),
                                      QStringLiteral("webm"), QStringLiteral("mkv"), QStringLiteral("wmv")};

// Favoured words do not add up: one or several set the score to 110, and the unwanted words take
// 40 off once. So "intro" gives 110, "intro_logo" 70, "level1" 10 and "logo" -30.
int movieScore(const QString& baseName) {
    const QString name = baseName.toLower();
    int score = 10;
    for (const char* word : {"opening", "intro", "title", "attract"}) {
        if (name.contains(QLatin1String(word))) score = 110;
    }
    for (const char* word : {"logo", "thx", "psa", "tut"}) {
        if (name.contains(QLatin1String(word))) {
            score -= 40;
            break;
        }
    }
    return score;
}

// Only a higher score replaces the best, so among equals the earlier folder wins, then the earlier
// name. A missing folder lists nothing. The first movie found is taken whatever its score, so a
// lone "logo" at -30 is still used.
std::optional<fs::path> bestMovie(const fs::path& gameFolder) {
    std::optional<std::pair<int, fs::path>> best;
    for (const char* folder : kMovieFolders) {
        const QDir dir(QString::fromStdString((gameFolder / folder).string()));
        const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
        for (const QFileInfo& entry : entries) {
            const QString extension = entry.suffix().toLower();
            if (!kFrameworkExtensions.contains(extension) && !kOtherExtensions.contains(extension)) continue;
            const int score = movieScore(entry.completeBaseName());
            if (!best || score > best->first) best.emplace(score, entry.absoluteFilePath().toStdString());
        }
    }
    if (!best) return std::nullopt;
    return best->second;
}

// The caller may try another second after failed, but gives up after timedOut, as a further run
// could block just as long.
enum class FrameRun { frame, failed, timedOut };

// One ffmpeg run writing the frame at `seconds` into a temporary PNG, which is gone again when this returns.
FrameRun frameAt(const QString& ffmpeg, const fs::path& movie, int seconds, QImage& frame) {
    const QString temporary = QDir::tempPath() + QStringLiteral("/tolvane-movie-") +
                              QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper() + QStringLiteral(".png");
    QProcess process;
    process.setProgram(ffmpeg);
    // "file:" keeps a file name that looks like a protocol or an option from being read as one.
    process.setArguments({QStringLiteral("-y"), QStringLiteral("-loglevel"), QStringLiteral("error"),
                          QStringLiteral("-ss"), QString::number(seconds), QStringLiteral("-i"),
                          QStringLiteral("file:") + QString::fromStdString(movie.string()), QStringLiteral("-frames:v"),
                          QStringLiteral("1"), temporary});
    // ffmpeg reads key commands from standard input while it runs; the null device keeps it off
    // the application's own input.
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start();
    FrameRun outcome = FrameRun::failed;
    if (process.waitForStarted()) {
        if (!process.waitForFinished(kFfmpegLimitMs)) {
            process.kill();
            process.waitForFinished(-1);  // reaped before its file goes
            outcome = FrameRun::timedOut;
        } else if (process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0) {
            frame = readImageFile(temporary);
            // Exit code 0 is not enough: a seek past the movie's end can leave no picture, and the
            // null image then keeps the outcome at failed.
            if (!frame.isNull()) outcome = FrameRun::frame;
        }
    }
    QFile::remove(temporary);
    return outcome;
}

}  // namespace

QString findFfmpeg() {
    const QString onPath = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    if (!onPath.isEmpty()) return onPath;
    return QStandardPaths::findExecutable(QStringLiteral("ffmpeg"),
                                          {QStringLiteral("/usr/bin"), QStringLiteral("/usr/local/bin")});
}

QImage trimLetterboxBars(const QImage& frame) {
    const QImage rgba = frame.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    if (rgba.isNull()) return frame;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(rgba.width()) * rgba.height() * 4);
    // Copied row by row so that the buffer is packed at width * 4 bytes a row, whatever padding
    // the image's own rows have.
    for (int y = 0; y < rgba.height(); ++y) {
        std::memcpy(pixels.data() + static_cast<std::size_t>(y) * rgba.width() * 4, rgba.constScanLine(y),
                    static_cast<std::size_t>(rgba.width()) * 4);
    }
    const auto rows = tolvane::artwork::letterboxContentRows(pixels, rgba.width(), rgba.height());
    if (!rows) return frame;
    // Cut from the original frame rather than the converted copy, which keeps its pixel format.
    return frame.copy(0, rows->top, frame.width(), rows->height);
}

std::optional<ExtractedArt> extractFromIntroMovie(const fs::path& gameFolder) {
    const std::optional<fs::path> movie = bestMovie(gameFolder);
    if (!movie) return std::nullopt;
    const QString ffmpeg = findFfmpeg();
    if (ffmpeg.isEmpty()) return std::nullopt;
    const QString extension = QFileInfo(QString::fromStdString(movie->string())).suffix().toLower();
    QImage frame;
    FrameRun run = FrameRun::failed;
    if (kFrameworkExtensions.contains(extension)) run = frameAt(ffmpeg, *movie, 6, frame);
    // The other formats come straight here, as run still has its initial value; mp4, mov and m4v
    // come here only after a failed try. A timeout at 6 s skips this run.
    if (run == FrameRun::failed) run = frameAt(ffmpeg, *movie, 12, frame);
    if (run != FrameRun::frame) return std::nullopt;
    return ExtractedArt{trimLetterboxBars(frame), true, QString::fromStdString(movie->filename().string())};
}

}  // namespace tolvane::app::artwork
