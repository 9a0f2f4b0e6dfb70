#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/json/JsonValue.h"
#include "core/patchers/Resolution.h"

// Edits of the XML graphics settings file "system.xml": a file of self-closing elements carrying a value
// attribute and of elements with text content. The text is edited in place, never parsed and re-serialised,
// so comments, order, spacing and every element not named here stay byte for byte.
namespace tolvane::patchers {

struct PatchResult {
    std::string patchedXML;
    std::vector<std::string> changedKeys;   // elements set, in the order tried, each once
    std::vector<std::string> missingKeys;   // elements not found in a usable form, in the order tried, each once
    std::optional<std::string> screenNote;  // present only when a full-screen size was given

    // {"patchedXML", "changedKeys", "missingKeys", "screenNote" (null when absent)}
    json::JsonValue to_json() const;

    friend bool operator==(const PatchResult&, const PatchResult&) = default;
};

// Which profile texts the edits read.
struct XmlProfileSettings {
    std::string_view resolution;
    std::string_view upscaleMode;
    std::string_view qualityTier;
};

enum class MatchCase { Exact, IgnoringAsciiCase };

// "3" for a Performance mode, "2" for Balanced, "1" for Quality, else "0".
std::string fsrIndex(std::string_view upscaleMode, MatchCase match);
// The grass level of detail of a quality tier, compared exactly.
std::string grassLod(std::string_view qualityTier);
// The quality levels of a tier, compared exactly, as (element, level) in ascending element order.
std::vector<std::pair<std::string, std::string>> qualityLevels(std::string_view qualityTier);

// The core library's edit: each value element's first self-closing occurrence and each text element's first
// occurrence are rewritten. A full-screen size (both sides at least 1) replaces the profile's size and
// selects FSR Balanced.
PatchResult patch_xml(std::string_view xml, const XmlProfileSettings& profile, std::optional<PixelSize> fullScreen);

// The application's own edit, used when the profile's upscaler is to stay: every occurrence of an element
// in the value form <name value="..."/> or the text form <name>...</name> is rewritten.
PatchResult patchGraphicsXml(std::string_view xml, const XmlProfileSettings& profile,
                             std::optional<PixelSize> fullScreen, bool preserveUpscaler);

}  // namespace tolvane::patchers
