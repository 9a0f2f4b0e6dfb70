/*
 * Checks how a web game entry travels through JSON: what toJson writes, what fromJson accepts, and
 * how equality treats the result. The bookmark() sample feeds all four tests, and its encoded
 * object is the good base from which broken variants are built by copying members one at a time.
 * Decoding is strict about the members it needs and their types, yet passes over members it does
 * not know.
 */
#include "app/webgames/WebGameEntry.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/webgames/WebGameCatalog.h"
#include "core/json/JsonReader.h"

namespace tolvane::app::webgames {
namespace {

// The exact member names of an encoded entry. A field added to the JSON has to be added here too,
// or the set comparison in the first test fails.
const char* const kFieldNames[] = {"id",
                                   "title",
                                   "urlString",
                                   "genre",
                                   "engineBadge",
                                   "requiresOwnFiles",
                                   "isPortal",
                                   "isMultiplayer",
                                   "supportsGamepad",
                                   "supportsKeyboardMouse",
                                   "symbol",
                                   "accentHexStart",
                                   "accentHexEnd",
                                   "description",
                                   "isUserAdded"};

// The values are positional, so their order must follow the struct's. Quotes, an ampersand, a
// non-ASCII letter and a line break are there to put JSON escaping through the round trip.
WebGameEntry bookmark() {
    return {"custom-1A2B3C4D",
            "My \"quoted\" game",
            "https://example.org/play?x=1&y=é",
            WebGameGenre::rpg,
            "Custom URL",
            true,
            false,
            true,
            false,
            true,
            "globe",
            "1D4ED8",
            "0F172A",
            "Line one\nline two",
            true};
}

json::JsonValue parsed(const std::string& text) {
    const auto value = json::try_parse_json(text);
    EXPECT_TRUE(value) << text;
    // A failed parse is recorded above without ending the test, so a default value stands in
    // rather than reading an empty optional.
    return value.value_or(json::JsonValue());
}

TEST(WebGameEntry, EncodesExactlyTheFifteenFieldsAndDecodesBackEqual) {
    std::vector<WebGameEntry> entries = catalog::portals();
    entries.insert(entries.end(), catalog::games().begin(), catalog::games().end());
    entries.push_back(bookmark());
    for (const WebGameEntry& entry : entries) {
        const json::JsonValue object = entry.toJson();
        ASSERT_NE(object.as_object(), nullptr);
        std::set<std::string> names;
        for (const auto& member : *object.as_object()) names.insert(member.key);
        // Comparing sets catches a missing name as well as an extra one, whatever order the
        // members were written in.
        EXPECT_EQ(names, std::set<std::string>(std::begin(kFieldNames), std::end(kFieldNames))) << entry.id;
        EXPECT_EQ(WebGameEntry::fromJson(parsed(object.to_json_string())), entry) << entry.id;
    }
    EXPECT_EQ(*bookmark().toJson().get("genre")->as_str(), "RPG");
}

TEST(WebGameEntry, RefusesAMissingOrMistypedMemberAndAnUnknownGenre) {
    const json::JsonValue good = bookmark().toJson();
    // Without this baseline, the refusals below could come from a sample that never decoded at
    // all.
    ASSERT_TRUE(WebGameEntry::fromJson(good));
    // Each round rebuilds the object with one name left out, so every field is shown to be
    // required on its own.
    for (const char* name : kFieldNames) {
        json::JsonValue object = json::JsonValue::object();
        for (const auto& member : *good.as_object()) {
            if (member.key != name) object.add(member.key, member.value);
        }
        EXPECT_FALSE(WebGameEntry::fromJson(object)) << "without " << name;
    }
    struct Case {
        const char* name;
        const char* replacement;
        bool decodes;
    };
    // Genre texts must match exactly: "Shooters" decodes, "shooters" and "Puzzle" do not. A member
    // of the wrong type is refused, not converted, so 0 does not pass for false, while an empty
    // description is still a valid string.
    const std::vector<Case> cases = {
        {"genre", R"("shooters")", false}, {"genre", R"("Shooters")", true},
        {"genre", R"("All")", true},       {"genre", R"("Puzzle")", false},
        {"isPortal", R"("false")", false}, {"isPortal", "0", false},
        {"title", "null", false},          {"id", "7", false},
        {"description", R"("")", true},
    };
    for (const Case& c : cases) {
        json::JsonValue object = json::JsonValue::object();
        for (const auto& member : *good.as_object()) {
            object.add(member.key, member.key == c.name ? parsed(c.replacement) : member.value);
        }
        EXPECT_EQ(WebGameEntry::fromJson(object).has_value(), c.decodes) << c.name << " = " << c.replacement;
    }
    for (const char* notAnObject : {"[]", "\"entry\"", "null", "1"}) {
        EXPECT_FALSE(WebGameEntry::fromJson(parsed(notAnObject))) << notAnObject;
    }
}

TEST(WebGameEntry, IgnoresExtraMembers) {
    json::JsonValue object = bookmark().toJson();
    object.add("playCount", 12);
    object.add("tags", json::JsonValue::array());
    EXPECT_EQ(WebGameEntry::fromJson(object), bookmark());
}

TEST(WebGameEntry, EqualityComparesEveryField) {
    WebGameEntry other = bookmark();
    EXPECT_EQ(other, bookmark());
    other.description = "Another text";
    EXPECT_NE(other, bookmark());
    // The ID still matches here, so the inequality above comes from the description alone.
    EXPECT_EQ(other.id, bookmark().id);
    other = bookmark();
    other.isUserAdded = false;
    EXPECT_NE(other, bookmark());
}

}  // namespace
}  // namespace tolvane::app::webgames
