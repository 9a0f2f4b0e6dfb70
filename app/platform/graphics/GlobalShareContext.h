#pragma once

namespace tolvane::app::platform {

// Makes the OpenGL context that every later one shares with, where the process has none yet: the browser engine
// needs one to start, and a process that chose the software backend before its application object made none then.
// Called once the application object exists, on its thread; a process that already has one keeps it. Answers
// whether the process has one now (false, with a warning logged, when none could be made).
bool provideGlobalShareContext();

}  // namespace tolvane::app::platform
