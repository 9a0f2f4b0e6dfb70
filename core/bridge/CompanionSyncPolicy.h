#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

// What a companion client shows after a failed refresh or a refused action, with the pairing texts. The texts
// match the bridge's answers: 401 with "attemptsLeft" for a wrong code, 429 once pairing is locked.
namespace tolvane::bridge {

struct SyncIdle {
    friend bool operator==(const SyncIdle&, const SyncIdle&) = default;
};
struct SyncSyncing {
    friend bool operator==(const SyncSyncing&, const SyncSyncing&) = default;
};
struct SyncLive {
    std::string version;
    std::string date;
    friend bool operator==(const SyncLive&, const SyncLive&) = default;
};
struct SyncCached {
    std::string version;
    std::string date;
    friend bool operator==(const SyncCached&, const SyncCached&) = default;
};
struct SyncFailed {
    std::string message;
    friend bool operator==(const SyncFailed&, const SyncFailed&) = default;
};

using SyncState = std::variant<SyncIdle, SyncSyncing, SyncLive, SyncCached, SyncFailed>;

// The answer to a locked-out pairing: too many wrong codes.
std::string lockedOutText();
inline constexpr std::string_view kDefaultActionFailureText = "Request failed.";

// The cached snapshot when there is one, else the failure with its text.
SyncState stateAfterFailure(std::string_view errorDescription, bool hasCachedSnapshot, std::string_view cachedVersion,
                            std::string_view cachedDate);

// The text for an action answered with `status` and `body`; absent for 200.
std::optional<std::string> actionErrorMessage(std::int32_t status, std::string_view body, std::string_view fallback);

// The line under the pairing card; absent when pairing was neither rejected nor locked.
std::optional<std::string> pairingStatusMessage(bool rejected, bool locked, std::optional<std::int32_t> attemptsLeft);

}  // namespace tolvane::bridge
