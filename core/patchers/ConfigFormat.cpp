/*
 * Converts a ConfigFormat to its case name and back, with textForm as the one source of the names
 * for both directions.
 */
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
    // Reached only by a value outside the enumerators, such as one cast from an integer.
    return "none";
}

std::optional<ConfigFormat> configFormatFromText(std::string_view text) {
    // A new format must join this list as well, or its name is not recognised.
    for (ConfigFormat format : {ConfigFormat::rdr2XML, ConfigFormat::unrealINI, ConfigFormat::creationINI,
                                ConfigFormat::reEngineINI, ConfigFormat::jsonConfig, ConfigFormat::none}) {
        if (textForm(format) == text) return format;
    }
    return std::nullopt;
}

}  // namespace tolvane::patchers
