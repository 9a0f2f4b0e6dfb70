#include "app/platform/memory/FreedHeap.h"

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
