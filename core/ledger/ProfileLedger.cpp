#include "core/ledger/ProfileLedger.h"

#include <algorithm>

#include "core/ledger/LedgerDigest.h"
#include "core/text/Utf8.h"
#include "core/text/WhiteSpace.h"

namespace tolvane::ledger {
namespace {

std::int64_t sessionPointsWithinWindow(std::span<const SealedEntry> entries, std::int64_t timestampEpoch) {
    std::int64_t sum = 0;
    for (const SealedEntry& entry : entries) {
        if (!isSessionKind(entry.kind)) continue;
        // Both times are at least 0 in a verified ledger; the subtraction cannot overflow for them, and a
        // sealing time is the clock's.
        const std::int64_t distance = entry.timestampEpoch > timestampEpoch ? entry.timestampEpoch - timestampEpoch
                                                                            : timestampEpoch - entry.timestampEpoch;
        if (distance < kDailyWindowSeconds) sum += entry.xpDelta;
    }
    return sum;
}

bool isLineBreak(char32_t codepoint) {
    return codepoint == U'\n' || codepoint == U'\v' || codepoint == U'\f' || codepoint == U'\r' || codepoint == 0x85 ||
           codepoint == 0x2028 || codepoint == 0x2029;
}

// The pieces between line breaks, empty pieces dropped. Bytes that are not UTF-8 stay inside their piece.
std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        const text::DecodedChar decoded = text::decodeUtf8At(text, at);
        if (decoded.valid && isLineBreak(decoded.codepoint)) {
            if (at > start) lines.push_back(text.substr(start, at - start));
            start = at + decoded.length;
        }
        at += decoded.length;
    }
    if (at > start) lines.push_back(text.substr(start, at - start));
    return lines;
}

bool holds(const SealedEntry& entry, std::span<const SealedEntry> accepted, std::string_view expectedLink,
           std::string_view alternativeLink, std::span<const std::uint8_t> key) {
    if (entry.seq != static_cast<std::int64_t>(accepted.size())) return false;
    if (entry.prevHash != expectedLink && (alternativeLink.empty() || entry.prevHash != alternativeLink)) return false;
    if (!verifyHmacSha256Hex(entry.signatureHex, entry.canonicalPayload(), key)) return false;
    if (entry.xpDelta < 0 || entry.xpDelta > kMaxSingleEventXP) return false;
    if (entry.durationSeconds < 0 || entry.timestampEpoch < 0) return false;
    if (isSessionKind(entry.kind) && entry.xpDelta > 0 &&
        sessionPointsWithinWindow(accepted, entry.timestampEpoch) + entry.xpDelta > kMaxDailyLocalSessionXP) {
        return false;
    }
    return true;
}

}  // namespace

SealedEntry sealNextEntry(std::span<const SealedEntry> existingVerified, const SealRequest& request,
                          std::span<const std::uint8_t> key) {
    std::int64_t points = std::clamp<std::int64_t>(request.requestedXP, 0, kMaxSingleEventXP);
    if (isSessionKind(request.kind)) {
        const std::int64_t room =
            kMaxDailyLocalSessionXP - sessionPointsWithinWindow(existingVerified, request.timestampEpoch);
        points = std::max<std::int64_t>(0, std::min(points, room));
    }
    SealedEntry entry{static_cast<std::int64_t>(existingVerified.size()),
                      request.timestampEpoch,
                      request.kind,
                      request.gameKey,
                      request.gameTitle,
                      request.binarySHA256,
                      request.saveSHA256,
                      std::max<std::int64_t>(0, request.durationSeconds),
                      points,
                      existingVerified.empty() ? std::string(kChainStartMarker)
                                               : sha256Hex(existingVerified.back().canonicalChainInput()),
                      {}};
    entry.signatureHex = hmacSha256Hex(entry.canonicalPayload(), key);
    return entry;
}

VerificationResult verifyLedgerText(std::string_view text, std::span<const std::uint8_t> key) {
    static constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());

    VerificationResult result;
    std::string expectedLink(kChainStartMarker);
    std::string alternativeLink;
    for (const std::string_view line : splitLines(text)) {
        const std::string_view trimmed = text::trimUnicodeWhiteSpace(line);
        if (trimmed.empty()) continue;
        const std::optional<SealedEntry> entry =
            text::isValidUtf8(trimmed) ? SealedEntry::fromLedgerLine(trimmed) : std::nullopt;
        if (!entry || !holds(*entry, result.verifiedEntries, expectedLink, alternativeLink, key)) {
            ++result.rejectedCount;
            continue;
        }
        expectedLink = sha256Hex(entry->canonicalChainInput());
        alternativeLink = sha256Hex(trimmed);
        result.verifiedEntries.push_back(*entry);
    }
    return result;
}

std::string ledgerText(std::span<const SealedEntry> entries) {
    std::string text;
    for (const SealedEntry& entry : entries) {
        text += entry.ledgerLine();
        text += '\n';
    }
    return text;
}

}  // namespace tolvane::ledger
