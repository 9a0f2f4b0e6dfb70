/*
 * Turns each kind of refused or failed write into an exception that carries a finished sentence
 * for the user plus data for the caller. The message has to be complete when the object is
 * constructed, because std::runtime_error offers no way to change it later; the game name, keys or
 * backup path are filled in afterwards where they apply. The target selects the wording, so a
 * bottle's cxbottle.conf is not described as a game's settings file.
 */
#include "core/patchers/PatchError.h"

#include "core/patchers/WriteSummary.h"
#include "core/text/PlatformWording.h"

namespace tolvane::patchers {

// Both bottle targets share the second sentence, which leaves the game out, but gameName() is
// still filled for them.
PatchError PatchError::fileMissing(PatchTarget target, std::string gameName) {
    PatchError error(Kind::fileMissing,
                     target == PatchTarget::gameSettings
                         ? gameName + " has not run in this bottle yet, so its settings file does not exist."
                         : std::string("CrossOver's cxbottle.conf file does not exist in this bottle."));
    // The move has to follow the construction above, since the message is built from gameName.
    error.gameName_ = std::move(gameName);
    return error;
}

PatchError PatchError::gameRunning(PatchTarget target, std::string gameName) {
    std::string message;
    // There is no default branch, so a new PatchTarget needs its own case here or the message
    // stays empty.
    switch (target) {
    case PatchTarget::gameSettings:
        message = "Close " + gameName +
                  " first \xE2\x80\x94 it rewrites its settings when it exits, so anything written now would be "
                  "lost.";
        break;
    case PatchTarget::bottleConfig:
        message = "Close " + gameName + " before changing the bottle's configuration.";
        break;
    case PatchTarget::bottleHUD:
        message = "Close " + gameName + text::platformWording(" before changing the bottle's Metal HUD configuration.");
        break;
    }
    PatchError error(Kind::gameRunning, message);
    error.gameName_ = std::move(gameName);
    return error;
}

PatchError PatchError::missingKeys(std::vector<std::string> keys) {
    PatchError error(Kind::missingKeys,
                     "This game's settings file does not contain: " + joined(keys, ", ") + ". Nothing was written.");
    // The keys are kept as a list too, so a caller can use them without parsing the message;
    // joined() must have read them before this move.
    error.keys_ = std::move(keys);
    return error;
}

PatchError PatchError::noBackup(std::string gameName) {
    PatchError error(Kind::noBackup, "No backup found next to " + gameName + "'s settings file.");
    error.gameName_ = std::move(gameName);
    return error;
}

PatchError PatchError::verificationFailed(PatchTarget target) {
    return PatchError(Kind::verificationFailed,
                      target == PatchTarget::gameSettings
                          ? "The settings file could not be verified after writing; the previous file was restored."
                          : "cxbottle.conf could not be verified after writing; previous contents were restored.");
}

PatchError PatchError::restoreFailed(PatchTarget target, std::string cause, Path backup) {
    // For both bottle targets the `backup` argument is ignored: the text names no kept file and
    // backup() stays empty.
    if (target != PatchTarget::gameSettings) {
        return PatchError(Kind::restoreFailed,
                          "cxbottle.conf could not be verified after writing, and writing its previous contents "
                          "back failed (" +
                              cause + ").");
    }
    PatchError error(Kind::restoreFailed,
                     "The new settings could not be confirmed, and putting the previous file back failed (" + cause +
                         "). The previous file is kept as " + backup.filename().string() + ".");
    // The message shows just the file name, while backup() holds the full path a caller needs to
    // find the file.
    error.backup_ = std::move(backup);
    return error;
}

PatchError PatchError::io(const std::string& cause) { return PatchError(Kind::io, cause); }

PatchError PatchError::notUnderstood(PatchTarget target, Path aside) {
    std::string message = target == PatchTarget::gameSettings
                              ? "This game's settings file could not be read whole (it looks damaged), so it was left "
                                "as it is"
                              : "cxbottle.conf could not be read whole (it looks damaged), so it was left as it is";
    // An empty `aside` ends the sentence with a full stop, so the user is not pointed to a copy
    // that does not exist.
    message += aside.empty() ? std::string(".") : "; a copy was set aside as " + aside.filename().string() + ".";
    PatchError error(Kind::notUnderstood, message);
    error.backup_ = std::move(aside);
    return error;
}

}  // namespace tolvane::patchers
