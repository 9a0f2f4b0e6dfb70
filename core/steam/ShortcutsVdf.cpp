/*
 * Reads a binary shortcuts file into a tree of entries and writes such a tree back. Reader and
 * encodeMap mirror each other: both go through type byte, key, zero and value, and recurse for
 * maps. Values stay raw bytes in between, and only text() and number() interpret them. Callers
 * change the tree through findEntry and setEntry before encoding it.
 */
#include "core/steam/ShortcutsVdf.h"

#include <algorithm>
#include <utility>

#include "core/steam/BinaryKeyValues.h"

namespace tolvane::steam {

namespace {

using binkv::Bytes;

// A cursor over the bytes. `at_` only moves forward, past each part once its end is known to lie
// within the data.
class Reader {
public:
    explicit Reader(Bytes data) : data_(data) {}

    // The entries of one map up to and including its end byte; false when malformed or cut short.
    bool readMap(ShortcutVdfMap& entries, int depth) {
        while (at_ < data_.size()) {
            const std::uint8_t type = data_[at_++];
            if (type == binkv::kEnd) return true;
            const std::optional<std::size_t> keyEnd = binkv::findZero(data_, at_);
            if (!keyEnd) return false;
            ShortcutVdfEntry entry;
            entry.type = type;
            entry.key = std::string(binkv::rawText(data_, at_, *keyEnd));
            at_ = *keyEnd + 1;
            if (type == binkv::kMap) {
                // The top level is depth 0, so a map at depth 64 is read and one at 65 refused.
                // This also bounds the recursion on hostile or damaged input.
                if (depth + 1 > kShortcutVdfMaxDepth) return false;
                if (!readMap(entry.children, depth + 1)) return false;
            } else {
                const std::optional<std::size_t> end = binkv::scalarValueEnd(data_, at_, type);
                if (!end) return false;
                // The end of a string includes its closing zero, which is left out of the value;
                // encodeMap adds it again.
                const std::size_t valueEnd = type == binkv::kString ? *end - 1 : *end;
                entry.value = std::string(binkv::rawText(data_, at_, valueEnd));
                at_ = *end;
            }
            entries.push_back(std::move(entry));
        }
        // The bytes ran out before the end byte of this map.
        return false;
    }

    bool atEnd() const { return at_ == data_.size(); }

private:
    Bytes data_;
    std::size_t at_ = 0;
};

// Writes no end byte for the list it is given; the caller adds it, here for nested maps and in
// encodeShortcutsVdf for the top level.
void encodeMap(const ShortcutVdfMap& entries, std::string& out) {
    for (const ShortcutVdfEntry& entry : entries) {
        out += static_cast<char>(entry.type);
        out += entry.key;
        out += '\0';
        if (entry.isMap()) {
            encodeMap(entry.children, out);
            out += static_cast<char>(binkv::kEnd);
            continue;
        }
        out += entry.value;
        if (entry.type == binkv::kString) out += '\0';
    }
}

// A template so that const and mutable maps share one search. It runs from the back to find the
// last match, and the pointer returned is into the vector, so adding entries can invalidate it.
template <typename Entries>
auto lastEntry(Entries& entries, std::string_view key) -> decltype(&entries.front()) {
    const auto found =
        std::find_if(entries.rbegin(), entries.rend(), [&](const ShortcutVdfEntry& entry) { return entry.key == key; });
    return found == entries.rend() ? nullptr : &*found;
}

}  // namespace

bool ShortcutVdfEntry::isMap() const { return type == binkv::kMap; }

std::optional<std::string_view> ShortcutVdfEntry::text() const {
    if (type != binkv::kString) return std::nullopt;
    return value;
}

std::optional<std::uint32_t> ShortcutVdfEntry::number() const {
    // The size is checked as well because the fields are public and an entry can be built with a
    // value of another length.
    if (type != binkv::kInt32 || value.size() != 4) return std::nullopt;
    return binkv::readU32({reinterpret_cast<const std::uint8_t*>(value.data()), value.size()}, 0);
}

ShortcutVdfEntry ShortcutVdfEntry::map(std::string key, ShortcutVdfMap children) {
    return {.type = binkv::kMap, .key = std::move(key), .children = std::move(children)};
}

ShortcutVdfEntry ShortcutVdfEntry::string(std::string key, std::string text) {
    return {.type = binkv::kString, .key = std::move(key), .value = std::move(text)};
}

ShortcutVdfEntry ShortcutVdfEntry::uint32(std::string key, std::uint32_t number) {
    std::string bytes(4, '\0');
    // Lowest byte first: 0x80000001 is stored as 01 00 00 80.
    for (int i = 0; i < 4; ++i) bytes[i] = static_cast<char>((number >> (8 * i)) & 0xFF);
    return {.type = binkv::kInt32, .key = std::move(key), .value = std::move(bytes)};
}

std::optional<ShortcutVdfMap> parseShortcutsVdf(std::span<const std::uint8_t> bytes) {
    ShortcutVdfMap entries;
    Reader reader(bytes);
    // The order matters: atEnd tells of trailing bytes only after readMap has consumed the
    // top-level end byte.
    if (!reader.readMap(entries, 0) || !reader.atEnd()) return std::nullopt;
    return entries;
}

std::string encodeShortcutsVdf(const ShortcutVdfMap& entries) {
    std::string out;
    encodeMap(entries, out);
    out += static_cast<char>(binkv::kEnd);
    return out;
}

const ShortcutVdfEntry* findEntry(const ShortcutVdfMap& entries, std::string_view key) {
    return lastEntry(entries, key);
}

ShortcutVdfEntry* findEntry(ShortcutVdfMap& entries, std::string_view key) { return lastEntry(entries, key); }

void setEntry(ShortcutVdfMap& entries, ShortcutVdfEntry entry) {
    // The position in the file is kept, and the whole entry is replaced, its type and children
    // included.
    if (ShortcutVdfEntry* existing = findEntry(entries, entry.key)) {
        *existing = std::move(entry);
        return;
    }
    entries.push_back(std::move(entry));
}

}  // namespace tolvane::steam
