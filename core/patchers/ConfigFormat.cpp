#include "core/patchers/ConfigFormat.h"

namespace tolvane::patchers {

std::string_view textForm(ConfigFormat format) {
    switch (format) {
        case ConfigFormat::rdr2XML: return "rdr2XML";
        case ConfigFormat::unrealINI: return "unrealINI";
        case ConfigFormat::creationINI: return "creationINI";
        case ConfigFormat::reEngineINI: return "reEngineINI";
        case ConfigFormat::jsonConfig: return "jsonConfig";
        case ConfigFormat::none: return "none";
    }
    return "none";
}

}  // namespace tolvane::patchers
