/*
 * Chooses how long an info point stays open by measuring its text in the characters a reader sees.
 * The text is trimmed, repaired to valid UTF-8 and split by ICU before the count picks one of
 * three durations.
 */
#include "core/text/InfoPointDelay.h"

#include <unicode/brkiter.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <memory>

#include "core/text/Utf8.h"
#include "core/text/WhiteSpace.h"

namespace tolvane::text {

std::int64_t userCharacterCount(std::string_view text) {
    const std::string valid = toValidUtf8(text);
    const icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(icu::StringPiece(valid.data(), valid.size()));
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::BreakIterator> clusters(
        icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    // Without the break rules each code point counts alone.
    if (U_FAILURE(status) || !clusters) return unicode.countChar32();
    clusters->setText(unicode);
    std::int64_t count = 0;
    // The boundary at 0 is not returned by next(), so each step closes one cluster: "e" with a
    // combining accent counts 1, an empty text 0.
    for (std::int32_t at = clusters->next(); at != icu::BreakIterator::DONE; at = clusters->next()) ++count;
    return count;
}

int infoPointDismissSeconds(std::string_view text) {
    const std::int64_t characters = userCharacterCount(trimUnicodeWhiteSpace(text));
    // 120 characters give 10, 121 to 320 give 50, and 321 give 150.
    if (characters < 121) return 10;
    if (characters < 321) return 50;
    return 150;
}

}  // namespace tolvane::text
