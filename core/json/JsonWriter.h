#pragma once

#include <string>
#include <string_view>

#include "core/json/JsonValue.h"

namespace tolvane::json {

// The library's own documents are compact with members in insertion order. The application's files ask for
// the other forms: indented one member per line, keys sorted byte-wise in every object (stable, so duplicate
// keys keep their order), and "/" written as "\/".
struct WriteOptions {
    bool pretty = false;
    bool sortKeys = false;
    bool escapeSlashes = false;
};

// Appends `text` as a quoted JSON string. Invalid UTF-8 is written as U+FFFD, so the output is always valid.
void write_escaped_string(std::string_view text, std::string& out, bool escapeSlashes = false);

// `text` as a quoted JSON string.
std::string escape_json(std::string_view text);

// Appends `value` as write_to writes it where it stands `depth` levels deep in a document (the depth only changes
// the indentation of pretty output).
void write_nested(const JsonValue& value, std::string& out, const WriteOptions& options, int depth);

// A document written around the value of its last member, which is written apart (by write_nested at depth 1 with
// the same options): a large part that changes less often than the rest is written once and sent in many documents.
// `opening`, the value and `closing` one after the other are the document.
struct DocumentAround {
    std::string opening;
    std::string closing;
};

// The object `object` as a document whose members are its own (sortKeys orders only these) and then `key`, whose
// value goes between opening and closing. Empty for a value that is not an object.
DocumentAround write_object_around(const JsonValue& object, std::string_view key, const WriteOptions& options);

// Appends a number the way the writer does: whole numbers up to 2^53 in magnitude without a fraction, other
// finite numbers as the shortest positional decimal that reads back to the same double, NaN and infinities as
// null.
void write_number(double value, std::string& out);

}  // namespace tolvane::json
