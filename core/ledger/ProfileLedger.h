#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/ledger/SealedEntry.h"

namespace tolvane::ledger {

inline constexpr std::int64_t kMaxSingleEventXP = 150;
inline constexpr std::int64_t kMaxDailyLocalSessionXP = 400;
inline constexpr std::int64_t kDailyWindowSeconds = 86400;
// The first entry's link. It names the length-prefixed payload form, so a ledger of another payload form
// never verifies under this one.
inline constexpr std::string_view kChainStartMarker = "LENGTHS";

struct VerificationResult {
    std::vector<SealedEntry> verifiedEntries;
    std::int64_t rejectedCount = 0;

    bool isIntact() const { return rejectedCount == 0; }
    friend bool operator==(const VerificationResult&, const VerificationResult&) = default;
};

struct SealRequest {
    std::int64_t timestampEpoch = 0;
    EventKind kind = EventKind::VerifiedSession;
    std::string gameKey;
    std::string gameTitle;
    std::string binarySHA256;
    std::string saveSHA256;
    std::int64_t durationSeconds = 0;
    std::int64_t requestedXP = 0;
};

// The next entry after `existingVerified`, with the per-event and rolling 24-hour caps applied, linked to the
// last entry and signed. An entry whose points the window cut to 0 is still an entry.
SealedEntry sealNextEntry(std::span<const SealedEntry> existingVerified, const SealRequest& request,
                          std::span<const std::uint8_t> key);

// The entries of a ledger text that hold (sequence, link, signature, bounds and the daily window), in file order,
// and how many non-blank lines did not. A rejected line moves neither the sequence nor the link, so every line
// after a damaged one is rejected too. A line that is not valid UTF-8 is rejected on its own.
VerificationResult verifyLedgerText(std::string_view text, std::span<const std::uint8_t> key);

// The ledger file's text for the entries: one line each, every line ending in a line feed.
std::string ledgerText(std::span<const SealedEntry> entries);

}  // namespace tolvane::ledger
