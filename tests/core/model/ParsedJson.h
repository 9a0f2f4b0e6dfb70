#pragma once

#include <gtest/gtest.h>

#include <string_view>

#include "core/json/JsonReader.h"

namespace tolvane::model {

// A JSON document the test wrote itself, parsed; a document that does not parse fails the test.
inline json::JsonValue parse(std::string_view text) {
    auto result = json::parse_json(text);
    EXPECT_TRUE(result.ok()) << text;
    return result.value.value_or(json::JsonValue());
}

}  // namespace tolvane::model
