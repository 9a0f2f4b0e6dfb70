#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tolvane::ledger {

// What a profile event records. Only the two session kinds count toward, and are limited by, the daily cap.
enum class EventKind { VerifiedBinary, VerifiedSession, VerifiedSaveBackup, ConsoleOrWebSession };

std::string_view rawValue(EventKind kind);
std::optional<EventKind> eventKindFromRaw(std::string_view raw);
bool isSessionKind(EventKind kind);

// One entry of the sealed profile ledger: its position, what happened, the points it carries, the link to the
// entry before it and its signature.
struct SealedEntry {
    std::int64_t seq = 0;
    std::int64_t timestampEpoch = 0;
    EventKind kind = EventKind::VerifiedSession;
    std::string gameKey;
    std::string gameTitle;
    std::string binarySHA256;
    std::string saveSHA256;
    std::int64_t durationSeconds = 0;
    std::int64_t xpDelta = 0;
    std::string prevHash;
    std::string signatureHex;

    // The text the signature covers: the ten fields before the signature joined with "|". Every string enters
    // as its byte length, ":" and its bytes, so no "|" inside a title or key can move text from one field to
    // the next under the same signature.
    std::string canonicalPayload() const;
    // The payload, "|" and the signature: what the next entry's link is the SHA-256 of.
    std::string canonicalChainInput() const;

    // One ledger line: a compact JSON object with its members in sorted order, without the line feed.
    std::string ledgerLine() const;
    // The entry of one ledger line; absent unless the line is one JSON object holding all eleven members with
    // their types (integers as whole JSON numbers, `kind` one of the four raw values).
    static std::optional<SealedEntry> fromLedgerLine(std::string_view line);

    friend bool operator==(const SealedEntry&, const SealedEntry&) = default;
};

}  // namespace tolvane::ledger
