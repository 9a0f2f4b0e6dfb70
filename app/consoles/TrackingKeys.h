#pragma once

#include <QString>

namespace tolvane::app::consoles {

// The key play time and verified sessions record an emulator session under: a game opened from a file is the
// local game of that file ("local:" and its standardised path, lower-cased); a built-in demo or a session
// without a file is "console:", the system id, a colon and the title, both as the session reports them.
QString sessionTrackingKey(const QString& sourcePath, const QString& systemID, const QString& title);

}  // namespace tolvane::app::consoles
