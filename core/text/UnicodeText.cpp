#include "core/text/UnicodeText.h"

#include <unicode/bytestream.h>
#include <unicode/casemap.h>
#include <unicode/normalizer2.h>

#include "core/text/Utf8.h"

namespace tolvane::text {
namespace {

// ICU answers with an error only for a failed allocation or a missing data file, both beyond repair here;
// the text then stays as it was, which is what a comparison of plain bytes would have given.
std::string normalized(std::string_view validUtf8) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* nfc = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status)) return std::string(validUtf8);
    std::string out;
    icu::StringByteSink<std::string> sink(&out, static_cast<int32_t>(validUtf8.size()));
    nfc->normalizeUTF8(0, icu::StringPiece(validUtf8.data(), static_cast<int32_t>(validUtf8.size())), sink, nullptr,
                       status);
    return U_FAILURE(status) ? std::string(validUtf8) : out;
}

}  // namespace

std::string canonicallyComposed(std::string_view text) { return normalized(toValidUtf8(text)); }

bool canonicallyEqual(std::string_view a, std::string_view b) {
    return a == b || canonicallyComposed(a) == canonicallyComposed(b);
}

std::string unicodeLowercased(std::string_view text) {
    const std::string valid = toValidUtf8(text);
    UErrorCode status = U_ZERO_ERROR;
    std::string lower;
    icu::StringByteSink<std::string> sink(&lower, static_cast<int32_t>(valid.size()));
    icu::CaseMap::utf8ToLower("", 0, icu::StringPiece(valid.data(), static_cast<int32_t>(valid.size())), sink, nullptr,
                              status);
    return U_FAILURE(status) ? valid : lower;
}

}  // namespace tolvane::text
