/*
 * Gives a ledger entry its text forms: the payload that is signed, the chain input that the next
 * entry's link hashes, and the JSON line that is stored. The chain input is the payload plus the
 * signature, so the signature has to be set before it is taken. Reading a line back restores the
 * fields without judging them; signature, link and bounds are checked by the ledger code.
 */
#include "core/ledger/SealedEntry.h"

#include <array>
#include <utility>

#include "core/json/JsonReader.h"
#include "core/json/JsonValue.h"
#include "core/json/JsonWriter.h"
#include "core/model/JsonDecoding.h"
#include "core/text/DecimalNumber.h"

namespace tolvane::ledger {
namespace {

// These names go into both the signed payload and the stored line, so changing one makes existing
// entries of that kind unreadable or their signatures invalid.
constexpr std::array<std::pair<EventKind, std::string_view>, 4> kRawValues{{
    {EventKind::VerifiedBinary, "verifiedBinary"},
    {EventKind::VerifiedSession, "verifiedSession"},
    {EventKind::VerifiedSaveBackup, "verifiedSaveBackup"},
    {EventKind::ConsoleOrWebSession, "consoleOrWebSession"},
}};

// The length is in bytes and comes before the text: "ab" becomes "2:ab" and an empty field "0:". A
// "|" inside a title therefore cannot be taken for a field border, and two different sets of
// fields cannot give the same payload.
void appendField(std::string& payload, std::string_view text) {
    payload += text::formatInteger(text.size());
    payload += ':';
    payload += text;
}

std::int64_t int64Member(const json::JsonValue& object, std::string_view key) {
    return model::requireInt64(model::requireMember(object, key));
}

}  // namespace

std::string_view rawValue(EventKind kind) {
    for (const auto& [candidate, raw] : kRawValues) {
        if (candidate == kind) return raw;
    }
    // Reached only for a value that is not in the table, such as one cast from an arbitrary
    // integer.
    return {};
}

// The match is exact, including case. An unknown name gives no kind, which makes fromLedgerLine
// return nothing for the line.
std::optional<EventKind> eventKindFromRaw(std::string_view raw) {
    for (const auto& [kind, candidate] : kRawValues) {
        if (candidate == raw) return kind;
    }
    return std::nullopt;
}

bool isSessionKind(EventKind kind) {
    return kind == EventKind::VerifiedSession || kind == EventKind::ConsoleOrWebSession;
}

// Field order, separators and length prefixes are all covered by the signature, so any change here
// invalidates existing ledgers. A first session of 60 seconds and 5 points at time 100, with key
// "k" and the other texts empty, gives "0|100|15:verifiedSession|1:k|0:|0:|0:|60|5|7:LENGTHS". The
// signature is left out because it is computed from this text.
std::string SealedEntry::canonicalPayload() const {
    std::string payload;
    payload += text::formatInteger(seq);
    payload += '|';
    payload += text::formatInteger(timestampEpoch);
    payload += '|';
    appendField(payload, rawValue(kind));
    payload += '|';
    appendField(payload, gameKey);
    payload += '|';
    appendField(payload, gameTitle);
    payload += '|';
    appendField(payload, binarySHA256);
    payload += '|';
    appendField(payload, saveSHA256);
    payload += '|';
    payload += text::formatInteger(durationSeconds);
    payload += '|';
    payload += text::formatInteger(xpDelta);
    payload += '|';
    appendField(payload, prevHash);
    return payload;
}

// Including the signature means the next entry's link also depends on it, not only on the fields
// it signs.
std::string SealedEntry::canonicalChainInput() const { return canonicalPayload() + "|" + signatureHex; }

std::string SealedEntry::ledgerLine() const {
    json::JsonValue object = json::JsonValue::object();
    object.add("binarySHA256", binarySHA256);
    object.add("durationSeconds", durationSeconds);
    object.add("gameKey", gameKey);
    object.add("gameTitle", gameTitle);
    object.add("kind", rawValue(kind));
    object.add("prevHash", prevHash);
    object.add("saveSHA256", saveSHA256);
    object.add("seq", seq);
    object.add("signatureHex", signatureHex);
    object.add("timestampEpoch", timestampEpoch);
    object.add("xpDelta", xpDelta);
    // Sorted keys keep the line independent of the order of the calls above, which matters because
    // a link may be the hash of a line's text.
    return object.to_json_string(json::WriteOptions{.sortKeys = true});
}

std::optional<SealedEntry> SealedEntry::fromLedgerLine(std::string_view line) {
    const std::optional<json::JsonValue> document = json::try_parse_json(line);
    if (!document) return std::nullopt;
    // There are two layers of optional: the outer one is empty when decoding fails, the inner one
    // when the kind is unknown. value_or folds both into a plain empty result.
    return model::decodeOrAbsent(*document,
                                 [](const json::JsonValue& object) -> std::optional<SealedEntry> {
                                     model::requireObject(object);
                                     const std::optional<EventKind> kind =
                                         eventKindFromRaw(model::requireStringMember(object, "kind"));
                                     if (!kind) return std::nullopt;
                                     // The initializers are positional, so their order must follow
                                     // the struct's fields. Swapping two strings would still
                                     // compile, but the rebuilt payload would no longer match its
                                     // signature.
                                     return SealedEntry{int64Member(object, "seq"),
                                                        int64Member(object, "timestampEpoch"),
                                                        *kind,
                                                        model::requireStringMember(object, "gameKey"),
                                                        model::requireStringMember(object, "gameTitle"),
                                                        model::requireStringMember(object, "binarySHA256"),
                                                        model::requireStringMember(object, "saveSHA256"),
                                                        int64Member(object, "durationSeconds"),
                                                        int64Member(object, "xpDelta"),
                                                        model::requireStringMember(object, "prevHash"),
                                                        model::requireStringMember(object, "signatureHex")};
                                 })
        .value_or(std::nullopt);
}

}  // namespace tolvane::ledger
