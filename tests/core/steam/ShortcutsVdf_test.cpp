/*
 * Reads binary shortcuts data into a tree of entries, writes it back and compares the bytes, with
 * Python's reader as a second opinion on the content. The main rule under test is that whatever
 * parses must encode to the very bytes it came from, including raw non-UTF-8 text, repeated keys
 * and key order. Hand-built byte strings cover malformed input and the nesting limit, and a seeded
 * loop of random edits covers damage nobody listed.
 */
#include "core/steam/ShortcutsVdf.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "core/steam/BinaryKeyValues.h"
#include "tests/core/steam/SteamFixtures.h"
#include "tests/support/TempDir.h"

namespace tolvane::steam {
namespace {

using testing::readFile;
using testing::readJsonFile;
using testing::runSteamFixtures;
using testing::TempDir;

// The span owns nothing, so the string has to outlive its use.
std::span<const std::uint8_t> byteSpanOf(const std::string& data) {
    return {reinterpret_cast<const std::uint8_t*>(data.data()), data.size()};
}

std::optional<ShortcutVdfMap> parse(const std::string& data) { return parseShortcutsVdf(byteSpanOf(data)); }

// The tree in the shape the fixture script prints: maps as objects, strings as text, numbers as numbers.
json::JsonValue asJson(const ShortcutVdfMap& entries) {
    // Calls itself for nested maps, so the JSON mirrors the tree level by level and can be
    // compared with the Python output in one step.
    json::JsonValue object = json::JsonValue::object();
    for (const ShortcutVdfEntry& entry : entries) {
        if (entry.isMap()) {
            object.add(entry.key, asJson(entry.children));
        } else if (const auto text = entry.text()) {
            // Entries hold raw bytes while JSON holds text, so the value is decoded first.
            object.add(entry.key, binkv::decodeText(*text));
        } else if (const auto number = entry.number()) {
            object.add(entry.key, *number);
        } else {
            // Types that have no counterpart here fail the test instead of dropping out of the
            // comparison unseen.
            ADD_FAILURE() << "unexpected type " << int(entry.type) << " under " << entry.key;
        }
    }
    return object;
}

TEST(ShortcutsVdf, ASteamShapedFileComesBackByteIdenticalAndReadsAsPythonReadsIt) {
    TempDir dir;
    const auto file = dir.path() / "shortcuts.vdf";
    // No output path is passed: the script is given the file's path as an argument and creates the
    // file itself.
    runSteamFixtures("shortcuts '" + file.string() + "'");
    const std::string original = readFile(file);
    const auto tree = parse(original);
    ASSERT_TRUE(tree);
    EXPECT_EQ(encodeShortcutsVdf(*tree), original);

    runSteamFixtures("read-binary '" + file.string() + "'", dir.path() / "python.json");
    EXPECT_EQ(asJson(*tree), readJsonFile(dir.path() / "python.json"));

    const ShortcutVdfEntry* shortcuts = findEntry(*tree, "shortcuts");
    ASSERT_NE(shortcuts, nullptr);
    const ShortcutVdfEntry* first = findEntry(shortcuts->children, "0");
    ASSERT_NE(first, nullptr);
    // The value has its top bit set, so it also shows that the number is read as unsigned.
    EXPECT_EQ(findEntry(first->children, "appid")->number(), 0x8F3A2B1Cu);
    EXPECT_EQ(findEntry(first->children, "AppName")->text(), "Caf\xC3\xA9 Racer");
}

TEST(ShortcutsVdf, PythonReadsOurChangesAndOtherEntriesStayByteForByte) {
    TempDir dir;
    const auto file = dir.path() / "shortcuts.vdf";
    runSteamFixtures("shortcuts '" + file.string() + "'");
    const std::string original = readFile(file);
    auto tree = parse(original);
    ASSERT_TRUE(tree);
    ShortcutVdfEntry* shortcuts = findEntry(*tree, "shortcuts");
    ASSERT_NE(shortcuts, nullptr);
    // Appended after the existing children, so the bytes before it can stay as they were. The last
    // child is an empty map.
    shortcuts->children.push_back(ShortcutVdfEntry::map(
        "2", {ShortcutVdfEntry::uint32("appid", 0xC0FFEE01u),
              ShortcutVdfEntry::string("AppName", "New \xE2\x80\x94 Game"), ShortcutVdfEntry::map("tags")}));
    const std::string written = encodeShortcutsVdf(*tree);
    // The untouched entries are the original bytes up to the closing end bytes of "shortcuts" and the file.
    ASSERT_GT(written.size(), original.size());
    EXPECT_EQ(written.substr(0, original.size() - 2), original.substr(0, original.size() - 2));
    // The new entry was inserted before these two end bytes, which again close "shortcuts" and the
    // top level.
    EXPECT_EQ(written.substr(written.size() - 2), std::string("\x08\x08", 2));

    dir.write("ours.vdf", written);
    runSteamFixtures("read-binary '" + (dir.path() / "ours.vdf").string() + "'", dir.path() / "python.json");
    const json::JsonValue python = readJsonFile(dir.path() / "python.json");
    EXPECT_EQ(asJson(*tree), python);
    const json::JsonValue* added = python.get("shortcuts")->get("2");
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->get("appid")->as_u32(), 0xC0FFEE01u);
}

// The literals are split wherever a hex digit follows an escape: \x01 directly before the E of Exe
// would be read as the single escape \x01E.
TEST(ShortcutsVdf, RawBytesTypesAndOrderSurviveARewrite) {
    // Keys out of order, a Latin-1 path, a repeated key, and every scalar type the format knows.
    const char raw[] =
        "\x00shortcuts\x00"
        "\x00"
        "9\x00"
        "\x01"
        "Exe\x00"
        "C:\\Jeux\\Caf\xE9.exe\x00"
        "\x01"
        "AppName\x00"
        "a\x00"
        "\x01"
        "AppName\x00"
        "b\x00"
        "\x03"
        "f\x00"
        "\x00\x00\x80\x3F"
        "\x04p\x00"
        "\x01\x02\x03\x04"
        "\x05w\x00"
        "h\x00i\x00\x00\x00"
        "\x06"
        "c\x00"
        "\xFF\x00\x00\xFF"
        "\x07u\x00"
        "\x01\x02\x03\x04\x05\x06\x07\x08"
        "\x0Ai\x00"
        "\xF8\xFF\xFF\xFF\xFF\xFF\xFF\xFF"
        "\x08"
        "\x00"
        "10\x00"
        "\x08"
        "\x08"
        "\x08";
    // The size is passed because the data is full of zeros. One is subtracted for the terminating
    // zero that the compiler adds to the array.
    const std::string data(raw, sizeof raw - 1);
    const auto tree = parse(data);
    ASSERT_TRUE(tree);
    EXPECT_EQ(encodeShortcutsVdf(*tree), data);
    // The top level holds the one map "shortcuts", whose children are "9" and then "10".
    const ShortcutVdfEntry& game = (*tree)[0].children[0];
    EXPECT_EQ(game.key, "9");
    EXPECT_EQ(game.children[0].text(), "C:\\Jeux\\Caf\xE9.exe") << "raw bytes, not U+FFFD";
    EXPECT_EQ(findEntry(game.children, "AppName")->text(), "b") << "a later entry of the same key wins";
    // Six bytes: two characters of two bytes each and the two-byte terminator. Dropping the
    // terminator from the value would make it differ from the file.
    EXPECT_EQ(findEntry(game.children, "w")->value, std::string("h\0i\0\0\0", 6)) << "terminator kept";
    EXPECT_EQ((*tree)[0].children[1].key, "10");
}

// "a" keeps its place at index 0 though its type changes from string to number, and "c", which
// matches no key, goes to the end, giving three entries.
TEST(ShortcutsVdf, SetEntryReplacesInPlaceOrAppends) {
    ShortcutVdfMap entries{ShortcutVdfEntry::string("a", "1"), ShortcutVdfEntry::string("b", "2")};
    setEntry(entries, ShortcutVdfEntry::uint32("a", 7));
    setEntry(entries, ShortcutVdfEntry::string("c", "3"));
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].number(), 7u);
    EXPECT_EQ(entries[2].text(), "3");
}

TEST(ShortcutsVdf, EdgeCases) {
    const struct {
        const char* name;
        std::string data;
        // When present, this equals the input. Lengths are passed to the strings above because
        // they contain zeros. Empty data is malformed, whereas a single end byte is a valid empty
        // tree. The top level needs its own end byte too: the seven-byte number entry is complete,
        // yet it is refused because nothing closes the tree.
        std::optional<std::string> reencoded;  // absent: malformed
    } cases[] = {
        {"empty data", "", std::nullopt},
        {"only the end byte", std::string("\x08", 1), std::string("\x08", 1)},
        // A file whose first byte was damaged into an end byte once read as an empty tree, and was rewritten so.
        {"bytes after the end", std::string("\x01k\x00v\x00\x08junk", 10), std::nullopt},
        {"an end byte before the entries", std::string("\x08\x00shortcuts\x00\x08\x08", 14), std::nullopt},
        {"data ending before the end byte", std::string("\x02n\x00\x01\x00\x00\x00", 7), std::nullopt},
        {"a nested map cut short",
         std::string("\x00shortcuts\x00\x00"
                     "0\x00\x08",
                     15),
         std::nullopt},
        {"a last type byte", std::string("\x01", 1), std::nullopt},
        {"a key without its zero", std::string("\x01key", 4), std::nullopt},
        {"a string without its zero", std::string("\x01k\x00value", 8), std::nullopt},
        {"a string at the very end", std::string("\x01k\x00", 3), std::nullopt},
        {"a short number", std::string("\x02k\x00\x01\x02", 5), std::nullopt},
        {"a short 64-bit value", std::string("\x07k\x00\x01\x02\x03\x04", 7), std::nullopt},
        {"an odd wide string without its end", std::string("\x05k\x00h\x00i", 6), std::nullopt},
        {"type 0x09", std::string("\x09k\x00\x08", 4), std::nullopt},
        {"type 0x0B deep inside",
         std::string("\x00"
                     "a\x00\x00"
                     "b\x00\x0B"
                     "c\x00\x08\x08\x08",
                     11),
         std::nullopt},
        {"an empty shortcuts map", std::string("\x00shortcuts\x00\x08\x08", 13),
         std::string("\x00shortcuts\x00\x08\x08", 13)},
    };
    for (const auto& c : cases) {
        const auto tree = parse(c.data);
        ASSERT_EQ(tree.has_value(), c.reencoded.has_value()) << c.name;
        // Malformed cases end here, as there is no tree to encode.
        if (tree) {
            EXPECT_EQ(encodeShortcutsVdf(*tree), *c.reencoded) << c.name;
        }
    }
}

// Builds depth maps, each named "m" inside the one before, then closes them. The extra end byte
// closes the top level: a depth of 1 gives 00 6D 00 08 08.
std::string nestedMaps(int depth) {
    std::string data;
    for (int i = 0; i < depth; ++i) data += std::string("\x00m\x00", 3);
    data += std::string(static_cast<std::size_t>(depth) + 1, '\x08');
    return data;
}

TEST(ShortcutsVdf, NestingPastSixtyFourLevelsIsMalformed) {
    // The limit itself is still accepted and one level more is refused. These inputs are well
    // formed apart from their depth, so nothing else can explain the refusal.
    EXPECT_TRUE(parse(nestedMaps(kShortcutVdfMaxDepth)));
    EXPECT_FALSE(parse(nestedMaps(kShortcutVdfMaxDepth + 1)));
    EXPECT_FALSE(parse(nestedMaps(1000)));
    // Deep enough to exhaust the stack of a reader that recursed without a limit.
    EXPECT_FALSE(parse(nestedMaps(100000)));
}

TEST(ShortcutsVdf, MutatedFilesNeverBreakTheReader) {
    TempDir dir;
    const auto file = dir.path() / "shortcuts.vdf";
    runSteamFixtures("shortcuts '" + file.string() + "'");
    const std::string original = readFile(file);
    // The fixed seed makes every run try the same edits, so a round number in a failure message
    // can be reproduced.
    std::mt19937 random(20261217);
    for (int round = 0; round < 3000; ++round) {
        std::string data = original;
        const int edits = 1 + static_cast<int>(random() % 4);
        for (int e = 0; e < edits; ++e) {
            const std::size_t at = random() % data.size();
            switch (random() % 3) {
            // Values 0 to 11 cover the type bytes used in the tests above, so an edit can turn one
            // kind of entry into another or into an end byte.
            case 0: data[at] = static_cast<char>(random() % 12); break;
            // Removes one to eight bytes, or fewer when the end of the data comes first.
            case 1: data.erase(at, 1 + random() % 8); break;
            // Cuts the data off at the chosen place, which may be 0 and leave nothing.
            default: data.resize(at); break;
            }
            // Leaves the loop over the edits: another round would take a remainder by a size of
            // zero.
            if (data.empty()) break;
        }
        const auto tree = parse(data);
        // Refusing damaged data is a fine outcome, so just the accepted trees are checked.
        if (!tree) continue;
        // Whatever reads must write back the very bytes it was read from.
        EXPECT_EQ(encodeShortcutsVdf(*tree), data) << "round " << round;
    }
}

}  // namespace
}  // namespace tolvane::steam
