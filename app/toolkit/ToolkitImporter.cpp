/*
 * Finds the runtime in a folder or an extracted disk image, copies its parts into the
 * application's runtime folder and records that in a property list. install() runs the steps in
 * order: extract if needed, search, copy up to three folders, write the marker. A failed
 * extraction or a missing runtime ends it by an exception before anything is copied, while an
 * entry that cannot be copied merely lowers the count. The temporary folder lives as long as the
 * call, so the path found inside it stays valid during the copying.
 */
#include "app/toolkit/ToolkitImporter.h"

#include <QDateTime>
#include <QDir>
#include <QUuid>
#include <QXmlStreamWriter>

#include <system_error>

#include "app/files/StateFiles.h"
#include "app/paths/Paths.h"
#include "app/platform/process/ProcessRunner.h"
#include "app/text/QtText.h"
#include "core/text/PlatformWording.h"

namespace tolvane::app::ToolkitImporter {
namespace {

namespace fs = std::filesystem;

const char* descriptionOf(ToolkitError::Case which) {
    switch (which) {
    case ToolkitError::Case::notFound: return "That is not a Game Porting Toolkit image or folder.";
    case ToolkitError::Case::mountFailed: return "The disk image could not be opened.";
    case ToolkitError::Case::noRuntimeFound: return "No redist/lib/wine folder with d3d12.dll was found inside it.";
    }
    return "";
}

bool isHidden(const fs::path& path) { return path.filename().string().starts_with('.'); }

// The folder a disk image is opened into, and its removal on every way out.
class ImageFolder {
public:
    ImageFolder() {
        // A fresh UUID in the name keeps two imports, even from two processes, out of each other's
        // folder.
        const QString name = "tolvane-gptk-" + QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper();
        path_ = fs::path(QDir::tempPath().toStdString()) / name.toStdString();
        fs::create_directories(path_);  // a failure is thrown: there is nowhere to open the image
    }
    ~ImageFolder() {
        // The error is dropped because a destructor must not throw, least of all while a
        // ToolkitError is on its way out.
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    ImageFolder(const ImageFolder&) = delete;
    ImageFolder& operator=(const ImageFolder&) = delete;

    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// Replaces the same-named entries of `destination` with the visible entries of `source`; counts those that
// arrived. Entries that cannot be copied are passed over.
int copyContents(const fs::path& source, const fs::path& destination) {
    std::error_code error;
    fs::create_directories(destination, error);
    // The listing is completed before anything is replaced, so a source that cannot be read to its
    // end gives 0 and leaves the old entries in place.
    std::vector<fs::path> entries;
    for (fs::directory_iterator it(source, error), end; !error && it != end; it.increment(error)) {
        if (!isHidden(it->path())) entries.push_back(it->path());
    }
    if (error) return 0;
    int copied = 0;
    for (const fs::path& entry : entries) {
        const fs::path target = destination / entry.filename();
        std::error_code ignored;
        fs::remove_all(target, ignored);
        std::error_code copyError;
        // Links are copied as links, not followed. A folder is copied whole but counts as one, so
        // two files and a folder of ten give 3.
        fs::copy(entry, target, fs::copy_options::recursive | fs::copy_options::copy_symlinks, copyError);
        if (!copyError) ++copied;
    }
    return copied;
}

QByteArray markerPropertyList(const QString& source, int files) {
    QByteArray bytes;
    QXmlStreamWriter xml(&bytes);
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(-1);  // one tab, as property lists are written
    xml.writeStartDocument(QStringLiteral("1.0"));
    xml.writeDTD(
        QStringLiteral("<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                       "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">"));
    xml.writeStartElement(QStringLiteral("plist"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("1.0"));
    xml.writeStartElement(QStringLiteral("dict"));
    xml.writeTextElement(QStringLiteral("key"), QStringLiteral("files"));
    xml.writeTextElement(QStringLiteral("integer"), QString::number(files));
    xml.writeTextElement(QStringLiteral("key"), QStringLiteral("installedAt"));
    xml.writeTextElement(QStringLiteral("string"), QDateTime::currentDateTimeUtc().toString(Qt::ISODate));
    xml.writeTextElement(QStringLiteral("key"), QStringLiteral("source"));
    // The writer escapes the name, so a folder called "A & B" still gives well-formed XML.
    xml.writeTextElement(QStringLiteral("string"), source);
    xml.writeEndElement();
    xml.writeEndElement();
    xml.writeEndDocument();
    return bytes;
}

void writeMarker(const QString& source, int files) {
    const fs::path marker = Paths::gptkMarker();
    fs::create_directories(marker.parent_path());
    const QByteArray bytes = markerPropertyList(source, files);
    if (const auto failure = statefiles::replaceFile(marker, std::string_view(bytes.constData(), bytes.size()))) {
        throw fs::filesystem_error("the toolkit marker could not be written (" + *failure + ")", marker,
                                   std::make_error_code(std::errc::io_error));
    }
}

}  // namespace

ToolkitError::ToolkitError(Case which) : std::runtime_error(descriptionOf(which)), which_(which) {}

QString ToolkitError::description() const { return QString::fromUtf8(descriptionOf(which_)); }

std::optional<fs::path> findWindowsRuntime(const fs::path& root) {
    std::error_code error;
    // The root itself is not visited, so its own name may be a hidden one. A root that is missing
    // or is a plain file sets the error and counts as nothing found.
    fs::recursive_directory_iterator it(root, error);
    if (error) return std::nullopt;
    for (const fs::recursive_directory_iterator end; it != end; it.increment(error)) {
        if (error) return std::nullopt;
        if (isHidden(it->path())) {
            // Without this the walk would still go down into the hidden folder, since continue
            // skips the entry alone.
            it.disable_recursion_pending();
            continue;
        }
        if (it->path().filename() == "d3d12.dll" && it->path().parent_path().filename() == "x86_64-windows") {
            return it->path().parent_path();
        }
    }
    return std::nullopt;
}

Result install(const fs::path& source) {
    // The name alone decides: "Toolkit.DMG" has the extension ".DMG" and is extracted, anything
    // else is searched as a folder.
    const bool image = QString::fromStdString(source.extension().string()).compare(".dmg", Qt::CaseInsensitive) == 0;
    std::optional<ImageFolder> opened;
    fs::path searchRoot = source;
    if (image) {
        opened.emplace();
        // The image's files are extracted (7z reads the disk image formats), never mounted: nothing to detach.
        const int status = ProcessRunner::run(QStringLiteral("7z"),
                                              {QStringLiteral("x"), QStringLiteral("-y"), QStringLiteral("-bd"),
                                               QString::fromStdString("-o" + opened->path().string()),
                                               QStringLiteral("--"), QString::fromStdString(source.string())},
                                              kImageOpenTimeLimitSeconds);
        // Any status but 0 ends the import, including 1, which 7z gives for mere warnings.
        if (status != 0) throw ToolkitError(ToolkitError::Case::mountFailed);
        searchRoot = opened->path();
    }

    const std::optional<fs::path> windowsRuntime = findWindowsRuntime(searchRoot);
    if (!windowsRuntime) throw ToolkitError(ToolkitError::Case::noRuntimeFound);

    const fs::path runtime = Paths::runtime();
    int files = copyContents(*windowsRuntime, runtime / "lib/wine/x86_64-windows");
    std::error_code error;
    // For a match at redist/lib/wine/x86_64-windows this is redist/lib/wine/x86_64-unix, and
    // external below is redist/lib/external. The copies keep the same places relative to each
    // other, so relative links between the folders still fit. Either folder may be absent.
    if (const fs::path unixSide = windowsRuntime->parent_path() / "x86_64-unix"; fs::is_directory(unixSide, error)) {
        files += copyContents(unixSide, runtime / "lib/wine/x86_64-unix");
    }
    if (const fs::path external = windowsRuntime->parent_path().parent_path() / "external";
        fs::is_directory(external, error)) {
        files += copyContents(external, runtime / "lib/external");
    }

    // "Toolkit/" names its folder as "Toolkit" does.
    const fs::path named = source.filename().empty() ? source.parent_path() : source;
    // Written last, so an import that throws earlier leaves the marker as it was.
    writeMarker(QString::fromStdString(named.filename().string()), files);
    return {image ? qtText(text::platformWording("Apple's toolkit image")) : QStringLiteral("the toolkit folder"),
            files};
}

}  // namespace tolvane::app::ToolkitImporter
