/*
 * Turns the outcome of a companion's refresh, action or pairing into the state or sentence to
 * show. The functions share no state: the caller passes in the status, body and flags, and an
 * absent result means there is nothing to report. The lockout is decided first in both message
 * functions, which take its text from lockedOutText so that they agree.
 */
#include "core/bridge/CompanionSyncPolicy.h"

#include <cmath>

#include "core/json/JsonReader.h"
#include "core/text/FixedNotation.h"
#include "core/text/PlatformWording.h"
#include "core/text/Utf8.h"

namespace tolvane::bridge {
namespace {

// A finite number cut toward zero, written as a whole decimal number (any magnitude, no exponent).
std::string wholeNumberText(double value) {
    const double whole = std::trunc(value);
    // Truncation can leave a negative zero (-0.4 becomes -0), which compares equal to 0 and is
    // written without a sign. 2.9 becomes "2".
    if (whole == 0) return "0";
    return text::fixedNotation(whole, 0);
}

std::optional<json::JsonValue> jsonBody(std::string_view body) {
    // A body that is not UTF-8 counts as one without JSON, so callers fall back to their general
    // text.
    if (!text::isValidUtf8(body)) return std::nullopt;
    return json::try_parse_json(body);
}

}  // namespace

std::string lockedOutText() {
    return text::platformWording("Too many wrong pairing codes \u2014 turn sharing off and on again on the Mac.");
}

SyncState stateAfterFailure(std::string_view errorDescription, bool hasCachedSnapshot, std::string_view cachedVersion,
                            std::string_view cachedDate) {
    if (hasCachedSnapshot) return SyncCached{std::string(cachedVersion), std::string(cachedDate)};
    return SyncFailed{std::string(errorDescription)};
}

std::optional<std::string> actionErrorMessage(std::int32_t status, std::string_view body, std::string_view fallback) {
    // 429 and 200 are settled by the status alone, so their bodies are never parsed.
    if (status == 429) return lockedOutText();
    if (status == 200) return std::nullopt;
    const auto document = jsonBody(body);
    if (status == 401) {
        const json::JsonValue* attemptsLeft = document ? document->get("attemptsLeft") : nullptr;
        const auto count = attemptsLeft ? attemptsLeft->as_number() : std::nullopt;
        if (count && std::isfinite(*count)) {
            return "The pairing code does not match (" + wholeNumberText(*count) + " attempts left).";
        }
        return text::platformWording("The pairing code does not match the one shown on the Mac.");
    }
    const json::JsonValue* error = document ? document->get("error") : nullptr;
    const auto errorText = error ? error->as_str() : std::nullopt;
    // An "error" that is missing, not a string or empty gives way to the caller's fallback.
    if (errorText && !errorText->empty()) return std::string(*errorText);
    return std::string(fallback);
}

std::optional<std::string> pairingStatusMessage(bool rejected, bool locked, std::optional<std::int32_t> attemptsLeft) {
    // The lock outranks the rejection, so an attempts count passed along with it is ignored.
    if (locked) return lockedOutText();
    if (!rejected) return std::nullopt;
    if (!attemptsLeft) {
        return text::platformWording("Pairing code expired or wrong. Update it from the Tolvane menu on the Mac.");
    }
    return "Pairing code expired or wrong (" + std::to_string(*attemptsLeft) +
           text::platformWording(" attempts left). Update it from the Tolvane menu on the Mac.");
}

}  // namespace tolvane::bridge
