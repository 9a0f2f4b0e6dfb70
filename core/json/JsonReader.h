#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "core/json/JsonValue.h"

namespace tolvane::json {

// Outcome of reading a document: the value, or the message of the first error. A failed read never yields a
// partly built tree.
struct ParseResult {
    std::optional<JsonValue> value;
    std::string error;

    bool ok() const { return value.has_value(); }
};

inline constexpr int kMaxNestingDepth = 64;

// Reads one whole JSON document (optionally surrounded by white space).
ParseResult parse_json(std::string_view text);

// The value of a document, or absent when it does not parse.
std::optional<JsonValue> try_parse_json(std::string_view text);

}  // namespace tolvane::json
