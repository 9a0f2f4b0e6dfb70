/*
 * Classifies a game for offline use from its id and a JSON list of category names. Bad input never
 * fails the call by itself; it only shortens the list.
 */
#include <string>
#include <vector>

#include "core/capi/Boundary.h"
#include "core/capi/tolvane.h"
#include "core/json/JsonReader.h"
#include "core/offline/OfflineRules.h"

using namespace tolvane;

namespace {

// The string elements of a JSON array, in order; anything else gives an empty list.
std::vector<std::string> stringArray(const char* text) {
    std::vector<std::string> strings;
    const std::optional<std::string_view> input = capi::readText(text);
    if (!input) return strings;
    const std::optional<json::JsonValue> document = json::try_parse_json(*input);
    // Points into document, which must therefore stay alive until the loop ends.
    const json::JsonValue::Array* elements = document ? document->as_array() : nullptr;
    if (elements == nullptr) return strings;
    for (const json::JsonValue& element : *elements) {
        // Other elements are skipped, not converted: ["a", 1, "b"] gives a and b.
        if (const auto text = element.as_str()) strings.emplace_back(*text);
    }
    return strings;
}

}  // namespace

extern "C" {

char* tolvane_offline_classify_json(uint32_t app_id, const char* categories_json) {
    return capi::guarded<char*>(nullptr, [&]() -> char* {
        return capi::handOutJson(offline::toJson(offline::classify(app_id, stringArray(categories_json))));
    });
}
}
