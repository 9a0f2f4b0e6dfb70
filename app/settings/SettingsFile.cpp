#include "app/settings/SettingsFile.h"

#include <QLoggingCategory>
#include <QStandardPaths>

#include <optional>
#include <string>

#include "app/files/StateFiles.h"
#include "core/files/WholeFile.h"
#include "core/patchers/FileSystem.h"

Q_LOGGING_CATEGORY(settingsFileLog, "tolvane.settings.file")

namespace tolvane::app::Defaults {

namespace fs = std::filesystem;

fs::path settingsFile() {
    return fs::path(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation).toStdString()) / "Tolvane" /
           "Tolvane Studio.conf";
}

bool readsAsSettings(std::string_view text) {
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (line.ends_with('\r')) line.remove_suffix(1);
        start = end + 1;
        if (line.empty() || line.front() == ';' || line.front() == '#') continue;
        if (line.front() == '[' && line.back() == ']') continue;
        if (line.find('=') == std::string_view::npos) return false;
    }
    return true;
}

namespace {

// A settings file that is a link to a file outside its folder becomes a file of its own with the same content,
// as every other file the application rewrites does at its next write: QSettings would write through the link.
void replaceOutsideLink(const fs::path& file) {
    std::error_code error;
    const fs::path target = fs::canonical(file, error);
    if (error || target.parent_path() == fs::canonical(file.parent_path(), error)) return;
    const std::optional<std::string> text = files::readWholeFile(target);
    if (!text) return;
    if (storefiles::replaceFile(file, *text)) return;
    qCInfo(settingsFileLog).noquote() << QString::fromStdString(file.string()) << "linked to"
                                      << QString::fromStdString(target.string())
                                      << "- now a file of its own, and the linked file is left as it was";
}

}  // namespace

void setAsideDamagedSettingsFile() {
    const fs::path file = settingsFile();
    std::error_code error;
    if (fs::is_symlink(fs::symlink_status(file, error))) replaceOutsideLink(file);
    const fs::file_status status = fs::symlink_status(file, error);
    if (error || !fs::exists(status)) return;
    if (fs::is_directory(status)) return storefiles::moveAside(file, "is a folder, not a file");
    const std::uintmax_t size = fs::file_size(file, error);
    if (!error && size > kLargestSettingsFile) {
        return storefiles::moveAside(file, "is larger than settings can be (" + std::to_string(size) + " bytes)");
    }
    std::string text;
    try {
        text = patchers::localFileSystem().readText(file);
    } catch (const fs::filesystem_error& failure) {
        return storefiles::moveAside(file, storefiles::unreadableReason(failure));
    }
    if (!readsAsSettings(text)) storefiles::moveAside(file, "is not a settings file");
}

}  // namespace tolvane::app::Defaults
