#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "core/capi/Boundary.h"

// Rules of the emulation library's C interface that the core library's boundary (core/capi/Boundary.h:
// readText, guarded, handOutText) does not already cover.
namespace zentaris::capi {

// A JSON document for the caller, released by zentaris_free_string. A document that would hold a NUL byte
// is never handed out: "{}" takes its place.
char* hand_out_document(std::string_view document);

// Runs a query that hands out a document: a failure that escapes it becomes {"error":"internal error"}, so a
// query never returns null.
char* internal_error_document();
template <typename Body>
char* guarded_document(Body&& body) noexcept {
    char* document = tolvane::capi::guarded<char*>(nullptr, std::forward<Body>(body));
    return document != nullptr ? document : internal_error_document();
}

// Copies as much of `message` as fits, cut by bytes, and a terminating NUL into the caller's buffer; writes
// nothing when the buffer is null or has no room at all.
void copy_message(char* buffer, std::size_t capacity, std::string_view message);

// A save state for the caller, released by zentaris_free_bytes with its length. An empty state is a
// non-null pointer to no bytes that needs no release.
std::uint8_t* hand_out_bytes(const std::vector<std::uint8_t>& bytes);
void release_bytes(std::uint8_t* bytes, std::size_t length);

}  // namespace zentaris::capi
