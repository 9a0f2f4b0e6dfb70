#pragma once

#include <functional>
#include <string>

#include "core/patchers/FileSystem.h"

namespace tolvane::app::optimize::testing {

// The computer's own file system with faults switched on by the test: the settings writer's real code runs
// against real files, and only the chosen step misbehaves.
class FaultyFileSystem : public patchers::FileSystem {
public:
    bool permissionsUnreadable = false;  // permissions() answers nothing
    bool dropsWriteBits = false;         // every file written or chmod-ed loses its write bits
    bool truncatesWrites = false;        // the last byte of every atomic write is lost

    bool exists(const patchers::Path& path) override { return real().exists(path); }
    std::string readText(const patchers::Path& path) override { return real().readText(path); }
    std::optional<unsigned> permissions(const patchers::Path& path) override {
        if (permissionsUnreadable) return std::nullopt;
        return real().permissions(path);
    }
    void setPermissions(const patchers::Path& path, unsigned mode) override {
        real().setPermissions(path, masked(mode));
    }
    void writeAtomically(const patchers::Path& target, std::string_view text, unsigned mode) override {
        if (truncatesWrites && !text.empty()) text.remove_suffix(1);
        real().writeAtomically(target, text, masked(mode));
    }
    bool copyExclusively(const patchers::Path& source, const patchers::Path& target) override {
        return real().copyExclusively(source, target);
    }
    void replace(const patchers::Path& source, const patchers::Path& target) override {
        real().replace(source, target);
    }
    void remove(const patchers::Path& path) noexcept override { real().remove(path); }
    std::vector<std::string> list(const patchers::Path& folder) override { return real().list(folder); }
    std::unique_ptr<patchers::WriteLock> lockForWriting(const patchers::Path& file) override {
        return real().lockForWriting(file);
    }

private:
    static patchers::FileSystem& real() { return patchers::localFileSystem(); }
    unsigned masked(unsigned mode) const { return dropsWriteBits ? (mode & ~0222u) : mode; }
};

}  // namespace tolvane::app::optimize::testing
