/*
 * Builds a ledger in which an entry is tied to its predecessor by a SHA-256 link and signed with
 * an HMAC key, and checks such a ledger when it is read back. Sealing takes the already verified
 * entries, derives sequence number, link and allowed points from them, and signs the result last.
 * Verification splits the text into lines, decodes them in a first pass and judges them in a
 * second. The count, link and daily window it judges by move forward only when an entry is
 * accepted, so the order of the lines matters throughout.
 */
#include "core/ledger/ProfileLedger.h"

#include <algorithm>

#include "core/ledger/LedgerDigest.h"
#include "core/ledger/SessionPointsWindow.h"
#include "core/text/Utf8.h"
#include "core/text/WhiteSpace.h"

namespace tolvane::ledger {
namespace {

// The daily window with all these entries counted.
SessionPointsWindow windowOf(std::span<const SealedEntry> entries) {
    // The times go in first and the points second: the window is constructed over the times it may
    // have to count, and an entry adds to it only through count().
    std::vector<std::int64_t> times;
    times.reserve(entries.size());
    for (const SealedEntry& entry : entries) times.push_back(entry.timestampEpoch);
    SessionPointsWindow window(std::move(times));
    for (const SealedEntry& entry : entries) window.count(entry);
    return window;
}

// Besides the ASCII breaks this takes NEL, LINE SEPARATOR and PARAGRAPH SEPARATOR. A CR LF pair is
// two breaks: in "a\r\nb" the CR ends "a", the LF finds an empty piece that is dropped, and "b"
// follows.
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
        const auto byte = static_cast<unsigned char>(text[at]);
        if (byte < 0x80) {
            // An ASCII byte is a whole character; only the four ASCII breaks end a line.
            if (isLineBreak(byte)) {
                if (at > start) lines.push_back(text.substr(start, at - start));
                start = at + 1;
            }
            ++at;
            continue;
        }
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

// The link the next entry must carry: the SHA-256 of the last accepted entry's chain input or, as files of an
// older writer have it, of its line text (hashed only when an entry does not carry the first).
struct ExpectedLink {
    // Before anything is accepted the link is the start marker, and the empty lastLine keeps the
    // line-text form from matching, so a first entry has to carry the marker itself.
    std::string chainInputHash{kChainStartMarker};
    std::string_view lastLine;

    bool isCarriedBy(const SealedEntry& entry) const {
        return entry.prevHash == chainInputHash || (!lastLine.empty() && entry.prevHash == sha256Hex(lastLine));
    }
};

// Judges one entry against the state left by the accepted ones. Sequence numbers start at 0, so
// with two entries accepted only seq 2 passes. The signature covers the payload built from the
// decoded fields, not the bytes of the line.
bool holds(const SealedEntry& entry, std::string_view payload, std::size_t acceptedCount,
           const SessionPointsWindow& acceptedWindow, const ExpectedLink& link, HmacSha256& signatures) {
    if (entry.seq != static_cast<std::int64_t>(acceptedCount)) return false;
    if (!link.isCarriedBy(entry)) return false;
    if (!signatures.verifiesHex(entry.signatureHex, payload)) return false;
    if (entry.xpDelta < 0 || entry.xpDelta > kMaxSingleEventXP) return false;
    if (entry.durationSeconds < 0 || entry.timestampEpoch < 0) return false;
    // Entries worth 0 points skip the window test, so a session sealed when the day was already
    // full still verifies. With 300 points around its time, an entry of 100 reaches exactly 400
    // and passes, while 101 fails.
    if (isSessionKind(entry.kind) && entry.xpDelta > 0 &&
        acceptedWindow.pointsAround(entry.timestampEpoch) + entry.xpDelta > kMaxDailyLocalSessionXP) {
        return false;
    }
    return true;
}

}  // namespace

SealedEntry sealNextEntry(std::span<const SealedEntry> existingVerified, const SealRequest& request,
                          std::span<const std::uint8_t> key) {
    // With 350 points already around this time, a request for 200 is first cut to 150 and then to
    // the remaining 50. The lower bound of 0 matters because holds() rejects negative points.
    std::int64_t points = std::clamp<std::int64_t>(request.requestedXP, 0, kMaxSingleEventXP);
    if (isSessionKind(request.kind)) {
        const std::int64_t room =
            kMaxDailyLocalSessionXP - windowOf(existingVerified).pointsAround(request.timestampEpoch);
        points = std::max<std::int64_t>(0, std::min(points, room));
    }
    // The size becomes the sequence number and the last element supplies the link, so the span
    // must be the whole verified ledger in order. The initializers are positional; the final empty
    // one is the signature, filled in below because it is computed over the other fields, the link
    // included.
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
    // The mark is removed so that it does not become part of the first line, whose text is decoded
    // and may later be hashed as a link.
    if (text.starts_with(tolvane::text::kUtf8ByteOrderMark))
        text.remove_prefix(tolvane::text::kUtf8ByteOrderMark.size());

    // Every line is decoded first, so the daily window knows all the times it may be asked to count. The
    // accepted entries then move down over the decoded ones, into the list the result keeps.
    struct DecodedLine {
        std::string_view text;
        bool decoded = false;
    };
    const std::vector<std::string_view> pieces = splitLines(text);
    std::vector<DecodedLine> lines;
    lines.reserve(pieces.size());
    std::vector<SealedEntry> entries;
    entries.reserve(pieces.size());
    std::vector<std::int64_t> times;
    times.reserve(pieces.size());
    for (const std::string_view piece : pieces) {
        const std::string_view trimmed = text::trimUnicodeWhiteSpace(piece);
        if (trimmed.empty()) continue;
        std::optional<SealedEntry> entry =
            text::isValidUtf8(trimmed) ? SealedEntry::fromLedgerLine(trimmed) : std::nullopt;
        // Undecodable lines are recorded too, so the second pass can count them as rejected. Only
        // decoded lines have an element in entries, which is why that pass needs its own index.
        lines.push_back({trimmed, entry.has_value()});
        if (!entry) continue;
        times.push_back(entry->timestampEpoch);
        entries.push_back(std::move(*entry));
    }
    SessionPointsWindow window(std::move(times));

    VerificationResult result;
    ExpectedLink link;
    HmacSha256 signatures(key);
    std::size_t accepted = 0;
    std::size_t next = 0;
    for (const DecodedLine& line : lines) {
        if (!line.decoded) {
            ++result.rejectedCount;
            continue;
        }
        // accepted never runs ahead of next, so moving an entry down cannot overwrite one still to
        // be read. If the second of three decoded entries is rejected and the third links to the
        // first, the third moves into slot 1.
        SealedEntry& entry = entries[next++];
        if (!holds(entry, entry.canonicalPayload(), accepted, window, link, signatures)) {
            ++result.rejectedCount;
            continue;
        }
        // The link and the window have to be updated before the move below, which empties the
        // entry's strings. The line text is a view into the caller's text and stays valid for the
        // whole call.
        link = {sha256Hex(entry.canonicalChainInput()), line.text};
        window.count(entry);
        // While nothing has been rejected, source and target are the same element, and moving it
        // onto itself could lose its contents.
        if (&entries[accepted] != &entry) entries[accepted] = std::move(entry);
        ++accepted;
    }
    // The slots past the accepted count hold rejected or moved-from entries.
    entries.resize(accepted);
    result.verifiedEntries = std::move(entries);
    return result;
}

// No entries give an empty text, which verifyLedgerText reads back as intact with no entries.
std::string ledgerText(std::span<const SealedEntry> entries) {
    std::string text;
    for (const SealedEntry& entry : entries) {
        text += entry.ledgerLine();
        text += '\n';
    }
    return text;
}

}  // namespace tolvane::ledger
