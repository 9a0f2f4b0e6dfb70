#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The binary key-value file in which Steam keeps an account's non-Steam shortcuts. Unlike the read-only trees
// of the other binary readers, a shortcuts file is read, changed and written back, so every entry keeps its key
// and value bytes exactly as found and the entries keep the file's order: a rewrite leaves the entries it does
// not touch byte for byte, whatever their text encoding or type.
namespace tolvane::steam {

struct ShortcutVdfEntry;
using ShortcutVdfMap = std::vector<ShortcutVdfEntry>;

struct ShortcutVdfEntry {
    std::uint8_t type = 0;
    std::string key{};          // the key's bytes, without the closing zero
    std::string value{};        // a scalar's bytes as stored (a string's without its closing zero)
    ShortcutVdfMap children{};  // a map's entries

    bool isMap() const;
    // A string value's bytes, or absent for any other type.
    std::optional<std::string_view> text() const;
    // A 32-bit number's value, or absent for any other type.
    std::optional<std::uint32_t> number() const;

    static ShortcutVdfEntry map(std::string key, ShortcutVdfMap children = {});
    static ShortcutVdfEntry string(std::string key, std::string text);
    static ShortcutVdfEntry uint32(std::string key, std::uint32_t number);

    friend bool operator==(const ShortcutVdfEntry&, const ShortcutVdfEntry&) = default;
};

// Maps nested deeper than this are malformed.
inline constexpr int kShortcutVdfMaxDepth = 64;

// The top-level entries, or absent unless every byte was understood: an unknown type byte (0x09 or above 0x0A),
// a key or value that runs past the end, a map without its end byte, bytes after the top-level end byte, or maps
// nested more than 64 deep. A tree this accepts encodes back to exactly the bytes it was read from, so a file
// rewritten from it loses nothing; a damaged file that still reads as a smaller tree is refused instead.
std::optional<ShortcutVdfMap> parseShortcutsVdf(std::span<const std::uint8_t> bytes);

// The complete file: the entries in their order, then the top-level end byte.
std::string encodeShortcutsVdf(const ShortcutVdfMap& entries);

// The last entry under `key` (a later entry of the same key is the one Steam keeps), or null.
const ShortcutVdfEntry* findEntry(const ShortcutVdfMap& entries, std::string_view key);
ShortcutVdfEntry* findEntry(ShortcutVdfMap& entries, std::string_view key);
// Replaces the last entry under the new entry's key in place, or appends it.
void setEntry(ShortcutVdfMap& entries, ShortcutVdfEntry entry);

}  // namespace tolvane::steam
