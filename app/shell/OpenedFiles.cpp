#include "app/shell/OpenedFiles.h"

#include <QDir>
#include <QMutexLocker>

namespace tolvane::app {

OpenedFiles& OpenedFiles::shared() {
    static OpenedFiles* const buffer = new OpenedFiles;  // lives to the end of the process
    return *buffer;
}

void OpenedFiles::open(const QList<QUrl>& urls) {
    if (urls.isEmpty()) return;
    {
        const QMutexLocker lock(&mutex_);
        urls_.append(urls);
    }
    emit opened();
}

QList<QUrl> OpenedFiles::drain() {
    const QMutexLocker lock(&mutex_);
    return std::exchange(urls_, {});
}

QList<QUrl> urlsFromArguments(const QStringList& arguments, const QString& workingFolder) {
    QList<QUrl> urls;
    for (const QString& argument : arguments) {
        if (argument.isEmpty()) continue;
        const QUrl url(argument, QUrl::StrictMode);
        // A one-letter scheme would be a Windows drive; a path is never read as an address.
        if (url.isValid() && url.scheme().size() > 1 && !QDir::isAbsolutePath(argument)) {
            urls.append(url);
        } else {
            urls.append(QUrl::fromLocalFile(QDir::cleanPath(QDir(workingFolder).absoluteFilePath(argument))));
        }
    }
    return urls;
}

}  // namespace tolvane::app
