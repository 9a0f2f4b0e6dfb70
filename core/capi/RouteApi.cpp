/*
 * Takes a routing question as JSON, decides it and returns the decision as JSON.
 */
#include "core/capi/Boundary.h"
#include "core/capi/tolvane.h"
#include "core/json/JsonReader.h"
#include "core/routing/RouteQuery.h"

extern "C" {

char* tolvane_route_decide_json(const char* input_json) {
    return tolvane::capi::guarded<char*>(nullptr, [&]() -> char* {
        const auto text = tolvane::capi::readText(input_json);
        if (!text) return nullptr;
        const auto document = tolvane::json::try_parse_json(*text);
        // Only text that is not JSON stops here; a parsed document of another shape, such as [],
        // goes on to fromDocument.
        if (!document) return nullptr;
        return tolvane::capi::handOutJson(
            tolvane::routing::RouteQuery::fromDocument(*document).decide().toLibraryJson());
    });
}
}
