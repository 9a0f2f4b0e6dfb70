/*
 * Offers C callers the making, checking and comparing of pairing codes, and the wording of pairing
 * and action results. Nothing here counts wrong codes or remembers a lock; the caller passes those
 * facts in as arguments.
 */
#include "core/bridge/CompanionSyncPolicy.h"
#include "core/bridge/CompanionToken.h"
#include "core/capi/Boundary.h"
#include "core/capi/tolvane.h"

using namespace tolvane;

extern "C" {

char* tolvane_token_generate(void) {
    return capi::guarded<char*>(nullptr, []() -> char* {
        const auto code = bridge::generatePairingCode();
        return code ? capi::handOutText(*code) : nullptr;
    });
}

bool tolvane_token_is_valid(const char* code) {
    return capi::guarded(false, [&] {
        const auto text = capi::readText(code);
        return text && bridge::isValidPairingCode(*text);
    });
}

bool tolvane_token_matches(const char* candidate, const char* expected) {
    return capi::guarded(false, [&] {
        const auto sent = capi::readText(candidate);
        const auto shown = capi::readText(expected);
        // Both codes must be present before they are compared, so two null pointers do not match.
        return sent && shown && bridge::pairingCodesMatch(*sent, *shown);
    });
}

char* tolvane_pairing_status_message(bool rejected, bool locked, int32_t attempts_left, bool has_attempts_left) {
    return capi::guarded<char*>(nullptr, [&]() -> char* {
        // The flag keeps "0 attempts left" apart from "number not known"; without it attempts_left
        // is ignored.
        const auto message = bridge::pairingStatusMessage(
            rejected, locked, has_attempts_left ? std::optional<std::int32_t>(attempts_left) : std::nullopt);
        return message ? capi::handOutText(*message) : nullptr;
    });
}

char* tolvane_action_error_message(int32_t status, const uint8_t* body, size_t body_len, const char* fallback) {
    return capi::guarded<char*>(nullptr, [&]() -> char* {
        // Taken as raw bytes instead of through readText, so a body that is not UTF-8 still
        // counts. A null body is empty whatever body_len says.
        const std::string_view bodyBytes =
            body == nullptr ? std::string_view() : std::string_view(reinterpret_cast<const char*>(body), body_len);
        const auto message =
            bridge::actionErrorMessage(status, bodyBytes, capi::textOr(fallback, bridge::kDefaultActionFailureText));
        return message ? capi::handOutText(*message) : nullptr;
    });
}
}
