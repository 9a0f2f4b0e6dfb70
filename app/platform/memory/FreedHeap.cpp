#include "app/platform/memory/FreedHeap.h"

// Any C library header names the library (__GLIBC__), which the compiler does not: without one read first, the
// check below would hang on whichever file a unity batch put before this one.
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace tolvane::app::platform {

void returnFreedHeapToSystem() {
#if defined(__GLIBC__)
    // No pad: the heaps keep only what is in use.
    malloc_trim(0);
#endif
}

}  // namespace tolvane::app::platform
