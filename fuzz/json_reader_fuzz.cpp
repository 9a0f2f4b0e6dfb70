// Feeds arbitrary bytes to the JSON reader; whatever it accepts must write back to a document that reads
// back to the same value.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/json/JsonReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const tolvane::json::ParseResult first = tolvane::json::parse_json(input);
    if (!first.ok()) {
        if (first.error.empty()) std::abort();
        return 0;
    }
    const std::string written = first.value->to_json_string();
    const tolvane::json::ParseResult second = tolvane::json::parse_json(written);
    if (!second.ok()) std::abort();
    // NaN never reaches the tree and infinities write as null, so compare the written forms.
    if (second.value->to_json_string() != written) std::abort();
    return 0;
}
