/*
 * Finds a program's picture in three steps: the target leads to a desktop entry, the entry's Icon
 * value to a file in the icon folders, and the file to an image. When a step comes up empty,
 * applicationIcon returns a null image. No result is kept here, so a repeated call searches again.
 */
#include "app/artwork/ApplicationIcon.h"

#include <QDir>
#include <QImageReader>
#include <QStandardPaths>

#include <optional>
#include <string>
#include <vector>

#include "app/artwork/ImageFiles.h"
#include "core/kit/DesktopEntry.h"
#include "core/kit/IconTheme.h"
#include "core/text/AsciiCase.h"

namespace tolvane::app::artwork {

namespace fs = std::filesystem;

namespace {

// `below` is appended as plain text and must bring its own slash: "/usr/share" with "/icons" gives
// "/usr/share/icons", and an empty string leaves the path as it is.
std::vector<fs::path> folders(const QStringList& paths, const QString& below) {
    std::vector<fs::path> result;
    for (const QString& path : paths) result.emplace_back((path + below).toStdString());
    return result;
}

// The icon folders in the desktop's order: ~/.icons, "icons" of each data folder (the user's first), then the
// pixmaps folder.
std::vector<fs::path> iconFolders() {
    std::vector<fs::path> result{fs::path(QDir::homePath().toStdString()) / ".icons"};
    for (fs::path& folder :
         folders(QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation), QStringLiteral("/icons"))) {
        result.push_back(std::move(folder));
    }
    result.emplace_back("/usr/share/pixmaps");
    return result;
}

std::optional<tolvane::kit::DesktopEntry> entryFor(const fs::path& target) {
    if (text::asciiLowercased(target.extension().string()) == ".desktop") {
        return tolvane::kit::readDesktopEntry(target);
    }
    return tolvane::kit::desktopEntryLaunching(
        target, folders(QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation), QString()),
        [](const std::string& name) -> std::optional<fs::path> {
            // Searches the PATH for the program name; an empty result becomes nullopt, so that
            // "not installed" is not mistaken for an empty path.
            const QString found = QStandardPaths::findExecutable(QString::fromStdString(name));
            if (found.isEmpty()) return std::nullopt;
            return fs::path(found.toStdString());
        });
}

// A scalable picture is drawn at the size asked for; any other is read as stored, no larger than that.
QImage readIcon(const fs::path& file, int size) {
    const QString name = QString::fromStdString(file.string());
    if (text::asciiLowercased(file.extension().string()) != ".svg") return readImageFile(name, size);
    QImageReader reader(name);
    const QSize declared = reader.size();
    // Has to be set before read(), so that the drawing is rendered at its final size and not
    // resampled afterwards. The proportions are kept: a declared 200x100 asked for at 64 is drawn
    // at 64x32. Without a declared size the reader's own default stands.
    if (!declared.isEmpty()) reader.setScaledSize(declared.scaled(size, size, Qt::KeepAspectRatio));
    return reader.read();
}

}  // namespace

QImage applicationIcon(const fs::path& target, int size) {
    const std::optional<tolvane::kit::DesktopEntry> entry = entryFor(target);
    if (!entry || !entry->icon) return {};
    const std::optional<fs::path> file = tolvane::kit::findIconFile(*entry->icon, iconFolders(), size);
    return file ? readIcon(*file, size) : QImage();
}

}  // namespace tolvane::app::artwork
