#pragma once

#include <QHash>
#include <QSet>
#include <QString>

#include <algorithm>
#include <cstddef>
#include <list>
#include <mutex>
#include <optional>

// A memory cache of pictures bounded by a count and a byte budget, least recently used first out, with a set of
// keys remembered to have no picture. Safe from any thread; its lock is held only for the bookkeeping, never
// while a caller reads, decodes or writes a file.
namespace tolvane::app::artwork {

template <typename Value>
class BoundedArtCache {
public:
    // `missLimit` 0: the misses are never emptied; otherwise they are emptied before a key is added to a full set.
    BoundedArtCache(std::size_t countLimit, std::size_t byteBudget, std::size_t missLimit)
        : countLimit_(countLimit), byteBudget_(byteBudget), missLimit_(missLimit) {}

    std::optional<Value> find(const QString& key) {
        const std::lock_guard lock(mutex_);
        const auto found = entries_.find(key);
        if (found == entries_.end()) return std::nullopt;
        order_.splice(order_.begin(), order_, found->position);
        return found->value;
    }
    bool contains(const QString& key) const {
        const std::lock_guard lock(mutex_);
        return entries_.contains(key);
    }
    // Holds the value under the key (replacing an earlier one) and forgets a miss of the key.
    void insert(const QString& key, Value value, std::size_t cost) {
        const std::lock_guard lock(mutex_);
        eraseEntry(key);
        order_.push_front(key);
        entries_.insert(key, Entry{std::move(value), cost, order_.begin()});
        bytes_ += cost;
        misses_.remove(key);
        while (!order_.empty() && (entries_.size() > static_cast<qsizetype>(countLimit_) || bytes_ > byteBudget_)) {
            eraseEntry(order_.back());
        }
    }
    bool isMiss(const QString& key) const {
        const std::lock_guard lock(mutex_);
        return misses_.contains(key);
    }
    // Remembers a miss; an entry of the key stays.
    void addMiss(const QString& key) {
        const std::lock_guard lock(mutex_);
        noteMiss(key);
    }
    // Remembers a miss unless the key has an entry: a reader that found no file does not hide a picture stored
    // meanwhile by a writer.
    void addMissUnlessHeld(const QString& key) {
        const std::lock_guard lock(mutex_);
        if (entries_.contains(key)) return;
        noteMiss(key);
    }
    // Drops the entry and remembers a miss at once, so no reader sees the old value afterwards.
    void replaceWithMiss(const QString& key) {
        const std::lock_guard lock(mutex_);
        eraseEntry(key);
        noteMiss(key);
    }
    // Forgets the key's entry and its miss.
    void forget(const QString& key) {
        const std::lock_guard lock(mutex_);
        eraseEntry(key);
        misses_.remove(key);
    }
    // Forgets the key's miss; an entry of the key stays.
    void forgetMiss(const QString& key) {
        const std::lock_guard lock(mutex_);
        misses_.remove(key);
    }
    void clearMisses() {
        const std::lock_guard lock(mutex_);
        misses_.clear();
    }
    void clear() {
        const std::lock_guard lock(mutex_);
        entries_.clear();
        order_.clear();
        misses_.clear();
        bytes_ = 0;
    }
    std::size_t bytes() const {
        const std::lock_guard lock(mutex_);
        return bytes_;
    }
    std::size_t count() const {
        const std::lock_guard lock(mutex_);
        return static_cast<std::size_t>(entries_.size());
    }
    std::size_t missCount() const {
        const std::lock_guard lock(mutex_);
        return static_cast<std::size_t>(misses_.size());
    }

private:
    struct Entry {
        Value value;
        std::size_t cost = 0;
        typename std::list<QString>::iterator position;
    };

    void noteMiss(const QString& key) {
        if (missLimit_ != 0 && static_cast<std::size_t>(misses_.size()) >= missLimit_) misses_.clear();
        misses_.insert(key);
    }
    void eraseEntry(const QString& key) {
        const auto found = entries_.find(key);
        if (found == entries_.end()) return;
        bytes_ -= found->cost;
        order_.erase(found->position);
        entries_.erase(found);
    }

    const std::size_t countLimit_;
    const std::size_t byteBudget_;
    const std::size_t missLimit_;
    mutable std::mutex mutex_;
    std::list<QString> order_;  // most recently used first
    QHash<QString, Entry> entries_;
    QSet<QString> misses_;
    std::size_t bytes_ = 0;
};

// The cost of a picture in a cache: 4 bytes a pixel, at least 4096.
inline std::size_t pictureCost(int width, int height) {
    const std::size_t bytes =
        static_cast<std::size_t>(std::max(width, 0)) * static_cast<std::size_t>(std::max(height, 0)) * 4;
    return std::max<std::size_t>(bytes, 4096);
}

}  // namespace tolvane::app::artwork
