#include "app/files/StateFileWrites.h"

#include <QLoggingCategory>

#include <optional>

#include "app/files/StateFiles.h"
#include "app/threads/Quitting.h"

Q_LOGGING_CATEGORY(stateWritesLog, "tolvane.store.writes")

namespace tolvane::app::storefiles {

namespace fs = std::filesystem;

StateFileWrites& StateFileWrites::shared() {
    static StateFileWrites instance;
    return instance;
}

bool StateFileWrites::write(const fs::path& file, const std::string& bytes) {
    // A quit beginning meanwhile lets the file be replaced whole.
    const QuitHolding holding(QuitHold::stateFileWrite);
    const std::lock_guard<std::mutex> guard(mutex_);
    const std::optional<std::string> failure = replaceFile(file, bytes);
    if (!failure) {
        pending_.erase(file);
        return true;
    }
    pending_.insert_or_assign(file, bytes);
    qCWarning(stateWritesLog).noquote() << "cannot write" << QString::fromStdString(file.string()) << ":"
                                        << QString::fromStdString(*failure) << "- the old file is kept, and"
                                        << bytes.size() << "bytes wait to be written again";
    emit writeFailed(QString::fromStdString(file.string()), QString::fromStdString(*failure));
    return false;
}

std::vector<fs::path> StateFileWrites::retryPending() {
    const std::lock_guard<std::mutex> guard(mutex_);
    std::vector<fs::path> left;
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (replaceFile(it->first, it->second)) {
            left.push_back(it->first);
            ++it;
            continue;
        }
        qCInfo(stateWritesLog).noquote() << "wrote" << QString::fromStdString(it->first.string()) << "after all";
        it = pending_.erase(it);
    }
    return left;
}

bool StateFileWrites::hasPending() {
    const std::lock_guard<std::mutex> guard(mutex_);
    return !pending_.empty();
}

}  // namespace tolvane::app::storefiles
