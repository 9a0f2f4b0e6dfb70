// The bottle configuration edits of the core library: the Metal HUD variables written into and read from the
// "[EnvironmentVariables]" section of a cxbottle.conf text.
#include "core/capi/Boundary.h"
#include "core/capi/tolvane.h"
#include "core/patchers/BottleState.h"
#include "core/patchers/HUDVariables.h"

using tolvane::capi::guarded;
using tolvane::capi::textOr;

extern "C" {

char* tolvane_patch_bottle_config(const char* config_text, bool hud_visible, bool compact, bool keep_logging) {
    return guarded<char*>(nullptr, [&] {
        return tolvane::capi::handOutText(
            tolvane::patchers::patch_hud(textOr(config_text, ""), hud_visible, compact, keep_logging));
    });
}

char* tolvane_read_bottle_hud_json(const char* config_text) {
    return guarded<char*>(nullptr, [&] {
        return tolvane::capi::handOutJson(
            tolvane::patchers::read_hud_state(textOr(config_text, ""), tolvane::patchers::kLibrarySectionRules)
                .to_json());
    });
}
}
