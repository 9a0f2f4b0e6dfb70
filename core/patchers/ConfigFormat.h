#pragma once

#include <optional>
#include <string_view>

namespace tolvane::patchers {

// Which family of settings file a game keeps, and so which settings patcher applies.
enum class ConfigFormat { rdr2XML, unrealINI, creationINI, reEngineINI, jsonConfig, none };

// The case name, such as "unrealINI".
std::string_view textForm(ConfigFormat format);
// The format whose case name is exactly `text`.
std::optional<ConfigFormat> configFormatFromText(std::string_view text);

}  // namespace tolvane::patchers
