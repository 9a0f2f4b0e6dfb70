/*
 * Answers from the kept text where it can; otherwise one caller runs the writer with the lock
 * released, so others can still be served meanwhile.
 */
#include "app/companion/WrittenGamesCache.h"

namespace tolvane::app {

WrittenGamesCache::WrittenGamesCache(Writer writer, std::chrono::milliseconds lifetime,
                                     AgingValue<QByteArray>::Clock clock)
    : writer_(std::move(writer)), written_(lifetime, std::move(clock)) {}

QByteArray WrittenGamesCache::written(const GamesSnapshot& games) {
    std::unique_lock guard(lock_);
    for (;;) {
        // Compares the pointers, not the games: an equal list in a new snapshot is written again.
        const bool same = written_.kept() != nullptr && snapshot_ == games;
        if (same && written_.isFresh()) return *written_.kept();
        if (!writing_) break;
        if (same) return *written_.kept();
        writingEnded_.wait(guard);
    }
    writing_ = true;
    guard.unlock();
    // Whatever the writer does, the next request may write again and no one waits for this one any longer.
    struct WriteEnd {
        WrittenGamesCache& cache;
        ~WriteEnd() {
            std::lock_guard ended(cache.lock_);
            cache.writing_ = false;
            cache.writingEnded_.notify_all();
        }
    };
    const WriteEnd end{*this};
    const std::vector<SteamGame> none;
    QByteArray text = QByteArray::fromStdString(writer_(games ? *games : none));
    // Declared after the end guard, so it unlocks before that guard's destructor takes the same
    // mutex; the other order would deadlock. Waiters therefore wake to the text already stored.
    std::lock_guard stored(lock_);
    written_.store(text);
    snapshot_ = games;
    return text;
}

}  // namespace tolvane::app
