#pragma once

#include <QObject>
#include <QString>

#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace tolvane::app::statefiles {

// The app's own state files, written from any writer thread. A write that fails (a full disk, a folder made
// read-only, something in the way) leaves the old file whole, is told through `writeFailed`, and its bytes
// are kept: a later write of the same file supersedes them, retryPending() writes them once there is room.
class StateFileWrites : public QObject {
    Q_OBJECT
public:
    static StateFileWrites& shared();

    // True when the file now holds the bytes.
    bool write(const std::filesystem::path& file, const std::string& bytes);
    // Writes again what failed; the files that still could not be written.
    std::vector<std::filesystem::path> retryPending();
    bool hasPending();

signals:
    // Emitted on the writing thread; connect with a queued connection to show it.
    void writeFailed(const QString& file, const QString& cause);
    // A file whose write had failed now holds its bytes; emitted on the writing thread.
    void writtenAfterAll(const QString& file);

private:
    std::mutex mutex_;  // held across each write, so a retry never lands after a newer write of its file
    std::map<std::filesystem::path, std::string> pending_;
};

// The banner for the files that could not be written, each with the system's account of why (the files' paths as
// keys): the last saved copies are kept whole and written again once they can be; empty when there are none.
QString failedWritesBanner(const std::map<QString, QString>& causes);

}  // namespace tolvane::app::statefiles
