#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/patchers/FileSystem.h"

namespace tolvane::patchers {

// The file a write edits; the texts of its failures name it.
enum class PatchTarget {
    gameSettings,  // a game's own settings file (XML, INI or JSON)
    bottleConfig,  // a CrossOver bottle's "cxbottle.conf"
    bottleHUD,     // the same file, edited by the core library's HUD write
};

// A refused or failed write of a settings or configuration file; the message is the text shown to the user.
class PatchError : public std::runtime_error {
public:
    enum class Kind {
        fileMissing,
        gameRunning,
        missingKeys,
        noBackup,
        verificationFailed,
        restoreFailed,
        io,
        notUnderstood,
    };

    static PatchError fileMissing(PatchTarget target, std::string gameName);
    static PatchError gameRunning(PatchTarget target, std::string gameName);
    // A game's settings file that lacks keys the edit needs: nothing was written.
    static PatchError missingKeys(std::vector<std::string> keys);
    static PatchError noBackup(std::string gameName);
    static PatchError verificationFailed(PatchTarget target);
    // The new text was in place and putting the previous one back failed. A game's settings file names the
    // backup that still holds the previous file.
    static PatchError restoreFailed(PatchTarget target, std::string cause, Path backup = {});
    // The file system failed under the core library's HUD write.
    static PatchError io(const std::string& cause);
    // The file holds what its editor does not understand, so it was left as it is; `aside` names the copy set
    // aside (as backup()), empty when none could be made.
    static PatchError notUnderstood(PatchTarget target, Path aside);

    Kind kind() const { return kind_; }
    const std::string& gameName() const { return gameName_; }
    const std::vector<std::string>& keys() const { return keys_; }
    const Path& backup() const { return backup_; }

    friend bool operator==(const PatchError& a, const PatchError& b) {
        return a.kind_ == b.kind_ && a.gameName_ == b.gameName_ && a.keys_ == b.keys_ && a.backup_ == b.backup_ &&
               std::string_view(a.what()) == b.what();
    }

private:
    PatchError(Kind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}

    Kind kind_;
    std::string gameName_;
    std::vector<std::string> keys_;
    Path backup_;
};

}  // namespace tolvane::patchers
