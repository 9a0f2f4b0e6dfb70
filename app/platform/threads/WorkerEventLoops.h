#pragma once

namespace tolvane::app::platform {

// Has the event loops of the threads started from now on run on Qt's own event dispatcher instead of GLib's. GLib's
// wakes a thread with a system call for every event posted to it, however many already wait; Qt's wakes it once
// until it looks again. A download's network thread posts an event for every few kilobytes of a body, to itself and
// to the thread that takes the body, so on GLib's loops those wake-ups cost as much as the transfer. The GUI thread
// keeps GLib's loop, which the desktop's integrations rely on. A setting the environment already makes is kept.
// Call it first in main(), before any thread exists.
void useQtEventLoopsOnWorkerThreads();

}  // namespace tolvane::app::platform
