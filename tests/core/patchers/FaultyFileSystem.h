#pragma once

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <map>
#include <mutex>
#include <system_error>

#include "core/patchers/FileSystem.h"

namespace tolvane::testing {

// The real file system with chosen calls made to fail (as EIO) or to read back something else. CI runs as
// root, which ignores permission bits, so failures are injected here rather than through file modes.
class FaultyFileSystem : public patchers::FileSystem {
public:
    enum class Step { readText, setPermissions, writeAtomically, copyExclusively, replace };

    // Makes the `nth` call (counted from 1) of `step` fail, and every later one when `andLater` is set.
    void failCall(Step step, int nth, bool andLater = false) {
        const std::lock_guard<std::mutex> guard(mutex_);
        failures_[step] = {nth, andLater};
    }
    // The `nth` read returns the file's text with one more character.
    void tamperRead(int nth) { tamperedRead_ = nth; }
    // The next exclusive copy finds its target taken (as if another writer had just created it).
    void takeNextCopyTarget() { takeNextCopy_ = true; }

    bool exists(const patchers::Path& path) override { return real().exists(path); }
    std::string readText(const patchers::Path& path) override {
        const int call = count(Step::readText);
        std::string text = real().readText(path);
        if (call == tamperedRead_) text += "!";
        return text;
    }
    std::optional<unsigned> permissions(const patchers::Path& path) override { return real().permissions(path); }
    void setPermissions(const patchers::Path& path, unsigned mode) override {
        count(Step::setPermissions);
        real().setPermissions(path, mode);
    }
    void writeAtomically(const patchers::Path& target, std::string_view text, unsigned mode) override {
        count(Step::writeAtomically);
        real().writeAtomically(target, text, mode);
    }
    bool copyExclusively(const patchers::Path& source, const patchers::Path& target) override {
        count(Step::copyExclusively);
        if (takeNextCopy_.exchange(false)) return false;
        return real().copyExclusively(source, target);
    }
    void replace(const patchers::Path& source, const patchers::Path& target) override {
        count(Step::replace);
        real().replace(source, target);
    }
    void remove(const patchers::Path& path) noexcept override { real().remove(path); }
    std::vector<std::string> list(const patchers::Path& folder) override { return real().list(folder); }
    std::unique_ptr<patchers::WriteLock> lockForWriting(const patchers::Path& file) override {
        return real().lockForWriting(file);
    }

private:
    struct Failure {
        int nth = 0;
        bool andLater = false;
    };

    static patchers::FileSystem& real() { return patchers::localFileSystem(); }

    // Counts one call of `step` and throws when it is one of the calls chosen to fail.
    int count(Step step) {
        const std::lock_guard<std::mutex> guard(mutex_);
        const int call = ++calls_[step];
        const auto failure = failures_.find(step);
        if (failure != failures_.end() &&
            (call == failure->second.nth || (failure->second.andLater && call > failure->second.nth))) {
            throw std::filesystem::filesystem_error("injected failure", std::make_error_code(std::errc::io_error));
        }
        return call;
    }

    std::mutex mutex_;
    std::map<Step, int> calls_;
    std::map<Step, Failure> failures_;
    int tamperedRead_ = 0;
    std::atomic<bool> takeNextCopy_ = false;
};

// The names in a folder, sorted.
inline std::vector<std::string> sortedNames(const patchers::Path& folder) {
    std::vector<std::string> names = patchers::localFileSystem().list(folder);
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace tolvane::testing
