/*
 * Moves texts, messages and byte blocks across the C interface, either as memory the caller must
 * release or by copying into the caller's buffer.
 */
#include "emu/capi/Boundary.h"

#include <algorithm>

#include "core/capi/Boundary.h"

namespace zentaris::capi {
namespace {

// What an empty save state points at: never written, never freed.
std::uint8_t empty_state[1];

}  // namespace

char* hand_out_document(std::string_view document) {
    // A C caller would see the text end at the NUL and get broken JSON, so the whole document is
    // replaced.
    if (document.find('\0') != std::string_view::npos) document = "{}";
    return tolvane::capi::handOutText(document);
}

char* internal_error_document() { return hand_out_document("{\"error\":\"internal error\"}"); }

void copy_message(char* buffer, std::size_t capacity, std::string_view message) {
    if (buffer == nullptr || capacity == 0) return;
    // One byte is kept for the terminator: a capacity of 8 takes at most 7 bytes of message.
    const std::size_t length = std::min(capacity - 1, message.size());
    std::copy_n(message.data(), length, buffer);
    buffer[length] = '\0';
}

std::uint8_t* hand_out_bytes(const std::vector<std::uint8_t>& bytes) {
    if (bytes.empty()) return empty_state;
    auto* out = new std::uint8_t[bytes.size()];
    std::copy(bytes.begin(), bytes.end(), out);
    return out;
}

void release_bytes(std::uint8_t* bytes, std::size_t length) {
    // `empty_state` has static storage, so passing it to delete[] would be undefined.
    if (bytes == nullptr || length == 0 || bytes == empty_state) return;
    delete[] bytes;
}

}  // namespace zentaris::capi
