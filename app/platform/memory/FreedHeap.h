#pragma once

namespace tolvane::app::platform {

// Hands the heap's free pages back to the system. glibc keeps memory freed in the middle of its heaps, and in
// the arenas of threads that have gone, for the process to reuse: after a burst of work (the start, a rescan)
// that is megabytes held by a window left open for hours. The free pages are released; nothing in use moves.
// Elsewhere the allocator returns what it frees on its own, and this does nothing.
void returnFreedHeapToSystem();

}  // namespace tolvane::app::platform
