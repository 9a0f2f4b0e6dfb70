/*
 * Fetches one engine or core and installs it. run() first settles which asset to fetch, from a
 * fixed address or a release listing, then downloads it into a private work folder while hashing
 * it, unpacks it there unless it is an AppImage, and puts the item it finds in the entry's target
 * folder with a digest record beside it. Steps hand back either their product or a message for the
 * user, and the first message ends the run. Once created, the work folder is removed whether the
 * install worked or not.
 */
#include "app/emulation/EngineDownload.h"

#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QUrlQuery>
#include <QUuid>

#include <filesystem>
#include <system_error>
#include <variant>

#include "app/emulation/DownloadPayload.h"
#include "app/emulation/LocalInstall.h"
#include "app/emulation/ReleaseAssets.h"
#include "app/import/ArchiveExtraction.h"
#include "app/platform/files/UnpackedTree.h"
#include "app/platform/network/HttpFetch.h"
#include "core/ledger/LedgerDigest.h"
#include "core/text/AsciiCase.h"

namespace tolvane::app::emulation {

namespace fs = std::filesystem;

namespace {

constexpr const char* kUserAgent = "Tolvane-Studio/8.0";
// A release listing is a small document: anything far larger is not one.
constexpr qint64 kListingLimit = 16 << 20;
constexpr const char* kDefaultForgejoPattern = R"(linux.*\.tar\.gz$)";

QString qtext(const std::string& value) { return QString::fromStdString(value); }

// A failure message, or what the step produced.
template <typename T>
using Step = std::variant<T, QString>;

// Called for a fetch that did not complete. Ordinary connection trouble shares one message; other
// errors keep the reply's own text.
QString networkMessage(const platform::HttpFetchResult& result) {
    switch (result.error) {
    case QNetworkReply::TimeoutError:
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::SslHandshakeFailedError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError: return QString::fromUtf8(kNetworkTrouble);
    default: break;
    }
    if (result.timedOut || result.redirectRefused) return QString::fromUtf8(kNetworkTrouble);
    if (result.error == QNetworkReply::NoError) return QString::fromUtf8(kNetworkTrouble);
    return result.errorText;
}

// One download from start to end, made for a single run(). Entry and setup are held by reference
// and must outlive it, and work_ names the folder that run() creates and removes.
class Download {
public:
    Download(const ZentDownloadEntry& entry, const EngineDownloadSetup& setup) : entry_(entry), setup_(setup) {}

    EngineDownloadResult run() {
        // The asset is settled before the work folder exists, so a failure here leaves nothing to
        // remove.
        const Step<ReleaseAsset> asset = findAsset();
        if (const QString* failure = std::get_if<QString>(&asset)) return {false, *failure};
        const QString workName =
            QStringLiteral("tolvane-dl-") + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
        work_ = fs::path(QDir::tempPath().toStdString()) / workName.toStdString();
        std::error_code error;
        // create_directory answers false without an error when the folder is already there; that
        // counts as a failure too, so a folder from elsewhere is neither used nor removed.
        if (!fs::create_directory(work_, error)) {
            return {false, qtext(error ? error.message() : std::make_error_code(std::errc::file_exists).message())};
        }
        // Narrowed to the owner before anything is written into it.
        fs::permissions(work_, fs::perms::owner_all, fs::perm_options::replace, error);
        const EngineDownloadResult result = error ? EngineDownloadResult{false, qtext(error.message())}
                                                  : fetchAndInstall(std::get<ReleaseAsset>(asset));
        platform::removeUnpackedTree(work_);
        return result;
    }

private:
    // Settings that the listing and the payload fetch have in common; the caller picks the address
    // and the idle limit. The redirect test captures this object and the cancel flag is a plain
    // pointer taken from the setup, so the fetch must not outlive either.
    platform::HttpFetch request(const QUrl& address, int idleMs) const {
        platform::HttpFetch fetch;
        fetch.address = address;
        fetch.headers = {{"User-Agent", kUserAgent}};
        fetch.mayRedirectTo = [this](const QUrl& target) { return setup_.addresses.allows(target); };
        fetch.idleTimeoutMs = idleMs;
        fetch.totalTimeoutMs = setup_.timeouts.totalMs;
        fetch.cancelled = setup_.cancelled.get();
        return fetch;
    }

    // The listing's body, or the failure message (`statusFailure` names a refused status).
    Step<QByteArray> fetchListing(platform::HttpFetch fetch, const QString& statusFailure) {
        QByteArray body;
        // Answering false past 16 MiB asks the fetch to stop; the piece is added first, so the
        // body can exceed the limit by part of that one piece.
        fetch.takeBody = [&body](QByteArrayView piece) {
            body.append(piece);
            return body.size() <= kListingLimit;
        };
        const platform::HttpFetchResult result = platform::fetch(network_, fetch);
        // A status outside 200 to 299 gets the message with its number, such as 404. Status 0
        // leaves no number to name, and a refused redirect is left to networkMessage() rather than
        // shown as, say, a 302.
        if (result.httpStatus != 0 && (result.httpStatus < 200 || result.httpStatus > 299) && !result.redirectRefused) {
            return statusFailure.arg(result.httpStatus);
        }
        if (!result.complete) return networkMessage(result);
        return body;
    }

    // Joins the path to the base with a single slash between them: a base path of "/api/" and
    // "/repos/a/b/releases" give "/api/repos/a/b/releases". DecodedMode takes the path as plain
    // text, so a percent sign in a repository name stands for itself.
    static QUrl listingAddress(const QUrl& base, const QString& path, const QString& query) {
        QUrl address = base;
        QString basePath = base.path();
        while (basePath.endsWith(QLatin1Char('/'))) basePath.chop(1);
        address.setPath(basePath + path, QUrl::DecodedMode);
        address.setQuery(query);
        return address;
    }

    // Turns the entry's kind into one asset to fetch. An address, whether given or built, has to
    // pass the setup's address test before use, and the same test goes along to the asset picker.
    Step<ReleaseAsset> findAsset() {
        const std::string& kind = entry_.download_kind;
        const auto allowed = [this](const QUrl& address) { return setup_.addresses.allows(address); };
        if (kind == "libretro_zip") {
            // The x86_64 address wins when both are given; the arm64 one is the fallback. With
            // neither, the empty QUrl is not valid and the missing-address message results.
            const auto& chosen = entry_.download_url_x86_64 ? entry_.download_url_x86_64 : entry_.download_url_arm64;
            const QUrl address = chosen ? QUrl(qtext(*chosen), QUrl::StrictMode) : QUrl();
            if (!address.isValid() || address.isRelative() || !allowed(address)) {
                return QStringLiteral("Missing buildbot URL for %1.").arg(qtext(entry_.dest_filename));
            }
            return ReleaseAsset{address, std::nullopt};
        }
        if (kind == "github_release") {
            const QString invalid = QStringLiteral("Invalid GitHub release specification.");
            if (!entry_.github_repo || !entry_.asset_regex) return invalid;
            const QUrl address =
                listingAddress(setup_.gitHubBase, QStringLiteral("/repos/%1/releases").arg(qtext(*entry_.github_repo)),
                               QStringLiteral("per_page=4"));
            if (!address.isValid() || !allowed(address)) return invalid;
            platform::HttpFetch fetch = request(address, setup_.timeouts.gitHubListingIdleMs);
            fetch.headers.emplace_back("Accept", "application/vnd.github+json");
            const Step<QByteArray> listing = fetchListing(fetch, QStringLiteral("GitHub API returned HTTP %1."));
            if (const QString* failure = std::get_if<QString>(&listing)) return *failure;
            if (auto asset = pickReleaseAsset(std::get<QByteArray>(listing), qtext(*entry_.asset_regex), allowed)) {
                return *asset;
            }
            return QStringLiteral("No Linux release asset matched for %1.").arg(qtext(entry_.name));
        }
        if (kind == "forgejo_release") {
            // The repository is fixed here and not read from the entry.
            const QUrl address =
                listingAddress(setup_.forgejoBase, QStringLiteral("/api/v1/repos/ryubing/ryujinx/releases"),
                               QStringLiteral("limit=2"));
            if (!address.isValid() || !allowed(address)) return QStringLiteral("Invalid Forgejo API URL.");
            const Step<QByteArray> listing = fetchListing(request(address, setup_.timeouts.idleMs),
                                                          QStringLiteral("Release server returned HTTP %1."));
            if (const QString* failure = std::get_if<QString>(&listing)) return *failure;
            const QString pattern =
                entry_.asset_regex ? qtext(*entry_.asset_regex) : QString::fromLatin1(kDefaultForgejoPattern);
            if (auto asset = pickReleaseAsset(std::get<QByteArray>(listing), pattern, allowed)) return *asset;
            return QStringLiteral("No Linux Ryujinx build matched.");
        }
        return QStringLiteral("Unsupported download kind `%1`.").arg(qtext(kind));
    }

    EngineDownloadResult fetchAndInstall(const ReleaseAsset& asset) {
        // Of the remote name, just a known suffix survives, so the server does not choose the
        // local file name.
        const fs::path payload = work_ / payloadName(asset.address.fileName().toStdString());
        QFile file(QString::fromStdString(payload.string()));
        // The body comes in large pieces: each goes to the file in one write, past the file's own small buffer.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
            return {false, file.errorString()};
        }
        // Hashing while the pieces arrive saves a second read; the same digest later serves as the
        // known one for an AppImage payload.
        ledger::Sha256 hash;
        platform::HttpFetch fetch = request(asset.address, setup_.timeouts.idleMs);
        bool writeFailed = false;
        fetch.takeBody = [&](QByteArrayView piece) {
            hash.add(std::string_view(piece.data(), static_cast<std::size_t>(piece.size())));
            writeFailed = file.write(piece.data(), piece.size()) != piece.size();
            return !writeFailed;
        };
        const platform::HttpFetchResult result = platform::fetch(network_, fetch);
        const bool flushed = file.flush();
        file.close();
        // Looked at before the fetch result, because stopping the fetch over a failed write could
        // otherwise pass for network trouble.
        if (writeFailed || !flushed) return {false, file.errorString()};
        if (result.httpStatus != 0 && (result.httpStatus < 200 || result.httpStatus > 299) && !result.redirectRefused) {
            return {false, QStringLiteral("Download failed with HTTP %1.").arg(result.httpStatus)};
        }
        if (!result.complete) return {false, networkMessage(result)};
        const QByteArray digest = QByteArray::fromStdString(ledger::lowercaseHex(hash.finish()));
        // The comparison applies when the asset carries a digest, and comes before the target
        // folder is touched.
        if (asset.sha256 && *asset.sha256 != digest) {
            return {false, QStringLiteral("Downloaded file does not match its published SHA-256.")};
        }
        std::error_code error;
        fs::create_directories(fs::path(entry_.install_target_dir), error);
        if (error) return {false, qtext(error.message())};
        if (entry_.download_kind == "libretro_zip") return installCore(payload);
        return installEngine(payload, digest);
    }

    // Unpacks the payload into the work folder's "unpack" folder; the failure message, or nothing.
    std::optional<QString> unpack(const fs::path& payload, bool formatRequired) {
        const importer::DetectedArchiveFormat format = importer::detectArchiveFormat(payload);
        // A core must come as a recognised archive; for an engine, a generic format still goes on
        // to the listing below.
        if (formatRequired && format == importer::DetectedArchiveFormat::generic) {
            return QStringLiteral("Downloaded payload was not a valid archive.");
        }
        // Has to come before extraction: an entry that climbs out of the folder could already have
        // been written by the time it was noticed.
        if (!archiveEntriesStayInside(payload)) {
            return QStringLiteral("Downloaded archive is unreadable or has entries that lead outside it.");
        }
        std::error_code error;
        fs::create_directory(work_ / "unpack", error);
        if (error) return qtext(error.message());
        if (const auto failure = importer::extractArchiveContents(payload, work_ / "unpack", format)) {
            return qtext(failure->description());
        }
        return std::nullopt;
    }

    EngineDownloadResult installCore(const fs::path& payload) {
        if (const auto failure = unpack(payload, true)) return {false, *failure};
        const auto core = findFirstItem(work_ / "unpack", "so", false);
        if (!core) return {false, QStringLiteral("Archive did not contain a .so core.")};
        // The payload's digest is that of the archive, not of the file taken from it, so none is
        // passed and sha256Lines() reads the file.
        if (const auto failure = install(*core, false, std::nullopt)) return {false, *failure};
        return {true,
                QStringLiteral("Installed %1 (%2) cleanly.").arg(qtext(entry_.name), qtext(entry_.dest_filename))};
    }

    EngineDownloadResult installEngine(const fs::path& payload, const QByteArray& payloadDigest) {
        const QString installed =
            QStringLiteral("Installed %1 (%2) into Tolvane.").arg(qtext(entry_.name), qtext(entry_.dest_filename));
        // Judged by content and not by name. An AppImage is installed as it came, so the
        // download's digest is also the file's digest.
        if (isAppImage(payload)) {
            if (const auto failure = install(payload, true, payloadDigest)) return {false, *failure};
            return {true, installed};
        }
        const QString noProgram = QStringLiteral("Downloaded package did not contain an AppImage or program.");
        // Disk images are a macOS form this build cannot open.
        if (payload.extension() == ".dmg") return {false, noProgram};
        if (const auto failure = unpack(payload, false)) return {false, *failure};
        const fs::path unpacked = work_ / "unpack";
        // A packed AppImage is preferred; failing that, the whole folder that directly holds the
        // program is taken, which is the unpack folder itself when the program lies at its top.
        std::optional<fs::path> item = findFirstItem(unpacked, "appimage", false);
        if (!item) item = findProgramFolder(unpacked, entry_.dest_filename);
        if (!item) return {false, noProgram};
        if (const auto failure = install(*item, true, std::nullopt)) return {false, *failure};
        return {true, installed};
    }

    // Puts `item` (a file, or a folder holding the program) in place of the installed one, with its SHA-256
    // lines beside it; the failure message, or nothing. An engine's program gets the owner's execute bit (an
    // AppImage is 0755).
    std::optional<QString> install(const fs::path& item, bool engine, const std::optional<QByteArray>& knownDigest) {
        const fs::path folder(entry_.install_target_dir);
        const fs::path destination = folder / entry_.dest_filename;
        const fs::path record = folder / (entry_.dest_filename + ".sha256");
        // The record is written under a staging name first and renamed once the item is in place,
        // so until then an earlier record keeps its name.
        const fs::path stagedRecord = stagingSibling(record);
        const std::error_code error =
            placeItem(item, destination, Staging::move, [&](const fs::path& staged) -> std::error_code {
                std::error_code modeError;
                if (engine && fs::is_regular_file(staged)) {
                    fs::permissions(staged, fs::perms(0755), fs::perm_options::replace, modeError);
                } else if (engine) {
                    // findProgramFolder() matched the name ignoring case and chose the direct
                    // parent, so looking one level deep with the same folding finds the program
                    // again. Adding the bit leaves the other permissions as unpacked.
                    const std::string program = text::asciiLowercased(entry_.dest_filename);
                    for (const auto& entry : fs::directory_iterator(staged, modeError)) {
                        if (text::asciiLowercased(entry.path().filename().string()) == program) {
                            fs::permissions(entry.path(), fs::perms::owner_exec, fs::perm_options::add, modeError);
                        }
                    }
                }
                if (modeError) return modeError;
                // The lines carry the final file name, since the item is still at its staged path
                // at this point.
                const auto lines = sha256Lines(staged, entry_.dest_filename, knownDigest);
                if (!lines) return std::make_error_code(std::errc::io_error);
                return writeRecord(stagedRecord, *lines);
            });
        std::error_code ignored;
        if (error) {
            // writeRecord() may have run before the failure, so its file is cleaned up; removing
            // one that is not there is no error.
            fs::remove(stagedRecord, ignored);
            return QStringLiteral("Failed to install %1.").arg(qtext(entry_.dest_filename));
        }
        fs::rename(stagedRecord, record, ignored);
        return std::nullopt;
    }

    static std::error_code writeRecord(const fs::path& path, const std::string& lines) {
        QFile file(QString::fromStdString(path.string()));
        // NewOnly fails on a name that is taken instead of overwriting it, and a short write
        // counts as failure as much as an error does.
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly) ||
            file.write(lines.data(), static_cast<qint64>(lines.size())) != static_cast<qint64>(lines.size()) ||
            !file.flush()) {
            return std::make_error_code(std::errc::io_error);
        }
        return {};
    }

    const ZentDownloadEntry& entry_;
    const EngineDownloadSetup& setup_;
    QNetworkAccessManager network_;
    fs::path work_;
};

}  // namespace

EngineDownloadResult performEngineDownload(const ZentDownloadEntry& entry, const EngineDownloadSetup& setup) {
    return Download(entry, setup).run();
}

}  // namespace tolvane::app::emulation
