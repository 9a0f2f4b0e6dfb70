#include "app/settings/SettingsFile.h"

#include <QStandardPaths>

#include <string>

#include "app/store/StoreFiles.h"
#include "core/patchers/FileSystem.h"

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

void setAsideDamagedSettingsFile() {
    const fs::path file = settingsFile();
    std::error_code error;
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
