#pragma once

#include <QCache>
#include <QImage>
#include <QMutex>
#include <algorithm>

namespace tolvane::design {

// Pictures kept by key for the whole run, up to a number of bytes, the least recently used going first: the equal
// items of a page, and a page shown again, copy a kept picture instead of painting it once more. Safe from any
// thread. A picture is made outside the lock, so two threads asking at once for a new key both make it, and one
// picture stays.
template <typename Key>
class KeptPictures {
public:
    explicit KeptPictures(qsizetype bytes) : pictures_(bytes), bytes_(bytes) {}

    // The picture kept for `key`, or the one `make()` answers, kept from now on.
    template <typename Make>
    QImage picture(const Key& key, Make&& make) {
        {
            const QMutexLocker locked(&guard_);
            if (const QImage* kept = pictures_.object(key)) return *kept;
        }
        QImage made = make();
        const QMutexLocker locked(&guard_);
        // A picture larger than the whole store would not be kept at all: it costs the store's size instead.
        pictures_.insert(key, new QImage(made), std::min<qsizetype>(made.sizeInBytes(), bytes_));
        return made;
    }

private:
    QMutex guard_;
    QCache<Key, QImage> pictures_;
    const qsizetype bytes_;
};

}  // namespace tolvane::design
