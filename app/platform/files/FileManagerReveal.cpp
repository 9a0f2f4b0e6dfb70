/*
 * Sends an asynchronous D-Bus request to select the item and keeps a folder-opening callback ready
 * in case it fails. The folder is worked out first, since both the disconnected path and the error
 * reply need it. The reply arrives through the calling thread's event loop, after the function has
 * returned.
 */
#include "app/platform/files/FileManagerReveal.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QStringList>

#include <system_error>

namespace tolvane::app::platform {

namespace {

// How long a file manager that the bus starts on demand may take to answer.
constexpr int kShowItemsTimeoutMs = 5000;

// An item that is missing or cannot be examined counts as no folder, so its parent is opened.
QUrl folderOf(const std::filesystem::path& item) {
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::is_directory(item, error) ? item : item.parent_path();
    return QUrl::fromLocalFile(QString::fromStdString(folder.string()));
}

}  // namespace

void revealInFileManager(const std::filesystem::path& item, const QDBusConnection& bus,
                         std::function<bool(const QUrl&)> openFolder) {
    const QUrl folder = folderOf(item);
    if (!bus.isConnected()) {
        openFolder(folder);
        return;
    }
    QDBusMessage showItems = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    const QUrl itemURL = QUrl::fromLocalFile(QString::fromStdString(item.string()));
    // ShowItems takes an array of URIs and a startup id, so even a single item goes in a list.
    showItems << QStringList{itemURL.toString(QUrl::FullyEncoded)} << QString();
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(showItems, kShowItemsTimeoutMs));
    // The lambda owns copies of what it uses because the locals are gone when it runs. The watcher
    // has no parent and frees itself, deferred because it is still emitting the signal.
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished,
                     [folder, openFolder = std::move(openFolder)](QDBusPendingCallWatcher* finished) {
                         if (finished->isError()) openFolder(folder);
                         finished->deleteLater();
                     });
}

void revealInFileManager(const std::filesystem::path& item) {
    revealInFileManager(item, QDBusConnection::sessionBus(),
                        [](const QUrl& folder) { return QDesktopServices::openUrl(folder); });
}

}  // namespace tolvane::app::platform
