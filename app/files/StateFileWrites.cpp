/*
 * Replaces state files and keeps the bytes of a failed write in memory, by file, until a later
 * write or retryPending succeeds. One mutex guards both the waiting bytes and the replacing, and
 * signals report failures and late successes. The banner function is independent of that state and
 * only words the causes it is given.
 */
#include "app/files/StateFileWrites.h"

#include <QFileInfo>
#include <QLoggingCategory>
#include <QStringList>

#include <optional>

#include "app/files/StateFiles.h"
#include "app/threads/Quitting.h"

Q_LOGGING_CATEGORY(stateWritesLog, "tolvane.store.writes")

namespace tolvane::app::statefiles {

namespace fs = std::filesystem;

StateFileWrites& StateFileWrites::shared() {
    static StateFileWrites instance;
    return instance;
}

bool StateFileWrites::write(const fs::path& file, const std::string& bytes) {
    // A quit beginning meanwhile lets the file be replaced whole.
    const QuitHolding holding(QuitHold::stateFileWrite);
    // Held through the replacement too, otherwise a retry could put older waiting bytes over a
    // newer write. The signals below are emitted under this lock, so a directly connected slot
    // must not call back into write, retryPending or hasPending.
    const std::lock_guard<std::mutex> guard(mutex_);
    const std::optional<std::string> failure = replaceFile(file, bytes);
    if (!failure) {
        // These bytes supersede any that were waiting, so the entry is dropped. The signal is sent
        // only if there was one, not for an ordinary write.
        if (pending_.erase(file) > 0) emit writtenAfterAll(QString::fromStdString(file.string()));
        return true;
    }
    // Only the latest bytes wait: after two failed writes of one file, a retry writes the second.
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
        // A value here is the failure text, so this branch keeps the entry for another try and
        // reports its file as left.
        if (replaceFile(it->first, it->second)) {
            left.push_back(it->first);
            ++it;
            continue;
        }
        qCInfo(stateWritesLog).noquote() << "wrote" << QString::fromStdString(it->first.string()) << "after all";
        emit writtenAfterAll(QString::fromStdString(it->first.string()));
        it = pending_.erase(it);
    }
    return left;
}

bool StateFileWrites::hasPending() {
    const std::lock_guard<std::mutex> guard(mutex_);
    return !pending_.empty();
}

QString failedWritesBanner(const std::map<QString, QString>& causes) {
    // Also guards takeLast below, which needs a non-empty list.
    if (causes.empty()) return {};
    QStringList named;
    for (const auto& [file, cause] : causes) {
        named.push_back(QFileInfo(file).fileName() + QStringLiteral(" (") + cause + QLatin1Char(')'));
    }
    const QString last = named.takeLast();
    // Three files read "a (x), b (y) and c (z)"; a single one stands alone, since taking it leaves
    // the list empty.
    const QString files = named.isEmpty() ? last : named.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
    if (causes.size() == 1) {
        return QStringLiteral("Could not save ") + files +
               QStringLiteral(". Its last saved copy is kept whole, and Tolvane will save it again once it can.");
    }
    return QStringLiteral("Could not save ") + files +
           QStringLiteral(". Their last saved copies are kept whole, and Tolvane will save them again once it can.");
}

}  // namespace tolvane::app::statefiles
