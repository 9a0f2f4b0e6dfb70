/*
 * Opens a verified session in the profile, choosing its kind by whether a file was launched.
 */
#include "app/consoles/VerifiedSessions.h"

#include "app/consoles/TrackingKeys.h"
#include "app/profile/TolvaneProfileManager.h"

namespace tolvane::app::consoles {

void beginVerifiedSession(gamer::TolvaneProfileManager& profile, const QString& title, const QString& launchedFile,
                          const QString& consoleSystemID) {
    const QString key = sessionTrackingKey(launchedFile, consoleSystemID, title);
    // The same emptiness test as in sessionTrackingKey, so a local session always gets a file key.
    if (!launchedFile.isEmpty()) {
        profile.beginVerifiedLocalSession(key, title, launchedFile);
    } else {
        profile.beginVerifiedConsoleOrWebSession(key, title);
    }
}

}  // namespace tolvane::app::consoles
