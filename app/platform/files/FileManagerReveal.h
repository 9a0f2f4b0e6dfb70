#pragma once

#include <QUrl>

#include <filesystem>
#include <functional>

class QDBusConnection;

namespace tolvane::app::platform {

// Shows an item in the desktop's file manager: selected in its folder by the file manager that answers
// org.freedesktop.FileManager1.ShowItems on the session bus; where none answers (no session bus, no such
// service, an error), the item's folder, or the item itself when it is a folder, opens with `openFolder`.
// Returns at once; the fallback runs on the calling thread once the bus has answered.
void revealInFileManager(const std::filesystem::path& item, const QDBusConnection& bus,
                         std::function<bool(const QUrl&)> openFolder);

// The same on the session bus, with the desktop's default application for folders.
void revealInFileManager(const std::filesystem::path& item);

}  // namespace tolvane::app::platform
