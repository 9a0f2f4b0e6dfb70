/*
 * Hands out the version as a caller-owned text, and releases such texts.
 */
#include "core/capi/Boundary.h"
#include "core/capi/CoreVersion.h"
#include "core/capi/tolvane.h"

extern "C" {

char* tolvane_core_version(void) { return tolvane::capi::handOutText(tolvane::capi::kCoreVersion); }

void tolvane_string_free(char* text) { tolvane::capi::releaseText(text); }
}
