#pragma once

#include <QString>

namespace tolvane::app {

namespace gamer {
class TolvaneProfileManager;
}

namespace consoles {

// Opens the profile's verified session for what is played, under its tracking key: a game started from a file is
// the local game of that file, anything else (a built-in demo, a web game) a console or web session.
void beginVerifiedSession(gamer::TolvaneProfileManager& profile, const QString& title, const QString& launchedFile,
                          const QString& consoleSystemID);

}  // namespace consoles

}  // namespace tolvane::app
