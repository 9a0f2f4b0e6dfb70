#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

#include <filesystem>
#include <functional>

#include "app/toolkit/ToolkitImporter.h"

namespace tolvane::app {

// One toolkit import at a time, off the GUI thread: its outcome in the banner and the log, then a rescan that
// shows the new runtime. It lives on the GUI thread.
class ToolkitImportRunner : public QObject {
    Q_OBJECT

public:
    struct Sources {
        // Blocks until the import has ended; throws its error. None given: nothing is imported.
        std::function<ToolkitImporter::Result(const std::filesystem::path&)> install;
        std::function<void(const QString&)> showBanner;
        // A line of the activity log.
        std::function<void(const QString&)> note;
        // Starts a rescan; `ended` runs once it has ended.
        std::function<void(std::function<void()> ended)> rescan;
    };

    explicit ToolkitImportRunner(Sources sources, QObject* parent = nullptr);

    // From the image's or the folder's local path; ignored while an import runs. The flag stays up until the
    // rescan after a successful import has ended.
    void importFrom(const QUrl& source);
    bool isImporting() const { return isImporting_; }

signals:
    void isImportingChanged();

private:
    void setImporting(bool importing);

    Sources sources_;
    bool isImporting_ = false;
};

}  // namespace tolvane::app
