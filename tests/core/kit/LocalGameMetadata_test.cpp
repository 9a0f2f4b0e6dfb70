/*
 * Checks how a game record is written to JSON and read back. Two sample records, one with the
 * optional members filled and one with the required members alone, go through infoJsonText and
 * toJson and return through the parser and fromJson. Further tests feed hand-written objects to
 * the decoder to fix what it accepts: absent, null and unknown members pass, while a missing
 * required member or a value of the wrong type or range is refused.
 */
#include "core/kit/LocalGameMetadata.h"

#include <gtest/gtest.h>

#include <string>

#include "core/json/JsonReader.h"
#include "core/model/JsonDecoding.h"

namespace tolvane::kit {
namespace {

// Each of the 25 members here appears in the expected text of the first test, so a change to one
// value has to be made in both places. The app ID 3000000000 is above the signed 32-bit limit of
// 2147483647, so it shows that the number is kept as unsigned.
LocalGameMetadata fullRecord() {
    return LocalGameMetadata{
        .productName = "Half Life",
        .developer = "Valve",
        .fileDescription = "Launcher",
        .version = "1.1.2.0",
        .copyright = "(c) 1998-2004 Valve",
        .releaseYear = 1998,
        .architecture = "32-bit x86",
        .graphicsAPI = "OpenGL",
        .engineHint = "Classic PC Engine",
        .genre = "Shooters",
        .controlsSummary = "Keyboard & Mouse",
        .diskSizeBytes = 1500000000,
        .sourceFormatLabel = ".EXE Windows Game",
        .autorunLabel = "\"HL\"",
        .artSourceNote = "Executable icon + Generated Tolvane asset kit",
        .summary = "A shooter.",
        .assetsDirectoryPath = "/support/GameAssets/abc",
        .coverPath = "/support/GameAssets/abc/cover.png",
        .heroPath = "/support/GameAssets/abc/hero.png",
        .posterPath = "/support/GameAssets/abc/poster.png",
        .logoPath = "/support/GameAssets/abc/logo.png",
        .iconPath = "/support/GameAssets/abc/icon.png",
        .infoJSONPath = "/support/GameAssets/abc/info.json",
        .steamShortcutAppID = 3000000000u,
        .extractedAt = *model::parseIso8601("2004-06-30T18:05:09Z"),
    };
}

// Members not named here keep their defaults, which for the optional ones means absent. Designated
// initialisers must follow the declaration order of the struct, so a new entry has to go in at its
// declared place.
LocalGameMetadata requiredOnly() {
    return LocalGameMetadata{
        .architecture = "Windows PC",
        .graphicsAPI = "DirectX",
        .genre = "All Genres",
        .controlsSummary = "Keyboard & Mouse",
        .diskSizeBytes = 0,
        .sourceFormatLabel = "Windows",
        .summary = "s",
        .assetsDirectoryPath = "/a",
        .extractedAt = *model::parseIso8601("2020-01-02T03:04:05Z"),
    };
}

TEST(LocalGameMetadata, InfoJsonIsIndentedWithSortedKeysAndIsoDate) {
    // The whole text is compared, so the two-space indent, the key order and the lack of a final
    // line break all count. Quotes inside a value are escaped, while slashes and the ampersand are
    // written as they are.
    const std::string expected = R"({
  "architecture": "32-bit x86",
  "artSourceNote": "Executable icon + Generated Tolvane asset kit",
  "assetsDirectoryPath": "/support/GameAssets/abc",
  "autorunLabel": "\"HL\"",
  "controlsSummary": "Keyboard & Mouse",
  "copyright": "(c) 1998-2004 Valve",
  "coverPath": "/support/GameAssets/abc/cover.png",
  "developer": "Valve",
  "diskSizeBytes": 1500000000,
  "engineHint": "Classic PC Engine",
  "extractedAt": "2004-06-30T18:05:09Z",
  "fileDescription": "Launcher",
  "genre": "Shooters",
  "graphicsAPI": "OpenGL",
  "heroPath": "/support/GameAssets/abc/hero.png",
  "iconPath": "/support/GameAssets/abc/icon.png",
  "infoJSONPath": "/support/GameAssets/abc/info.json",
  "logoPath": "/support/GameAssets/abc/logo.png",
  "posterPath": "/support/GameAssets/abc/poster.png",
  "productName": "Half Life",
  "releaseYear": 1998,
  "sourceFormatLabel": ".EXE Windows Game",
  "steamShortcutAppID": 3000000000,
  "summary": "A shooter.",
  "version": "1.1.2.0"
})";
    EXPECT_EQ(infoJsonText(fullRecord()), expected);
}

TEST(LocalGameMetadata, AbsentOptionalsLeaveOnlyTheNineRequiredMembers) {
    const json::JsonValue object = requiredOnly().toJson();
    ASSERT_NE(object.as_object(), nullptr);
    // The size of zero bytes is among the nine: a required member is written even when its value
    // is zero.
    EXPECT_EQ(object.as_object()->size(), 9u);
    // None of the sample values contains these four letters, so finding them would mean that an
    // absent member had been written as null.
    EXPECT_EQ(object.to_json_string().find("null"), std::string::npos);
}

TEST(LocalGameMetadata, RecordsRoundTripThroughJson) {
    // Both moments are whole seconds, the precision the date text shows, so equality after
    // rereading can be exact.
    for (const LocalGameMetadata& record : {fullRecord(), requiredOnly()}) {
        const auto reread = json::try_parse_json(infoJsonText(record));
        ASSERT_TRUE(reread);
        EXPECT_EQ(LocalGameMetadata::fromJson(*reread), record);
    }
}

TEST(LocalGameMetadata, DecodingIsStrict) {
    // These are eight of the nine required members, without braces and without summary, so that a
    // case can append summary and whatever it wants to test.
    const std::string required =
        R"("architecture":"x","graphicsAPI":"g","genre":"All Genres","controlsSummary":"c","diskSizeBytes":5,)"
        R"("sourceFormatLabel":"f","assetsDirectoryPath":"/a","extractedAt":"2020-01-02T03:04:05Z")";
    // Cases that change a member already in the shared text spell out the whole object, because
    // appending the member again would make a duplicate key. The app ID case uses 4294967296,
    // which is 2^32 and thus the first value that no longer fits 32 bits.
    const struct {
        const char* name;
        std::string text;
        bool decodes;
    } cases[] = {
        {"without summary", "{" + required + "}", false},
        {"required members", "{" + required + R"(,"summary":"s"})", true},
        {"null logo path", "{" + required + R"(,"summary":"s","logoPath":null})", true},
        {"unknown member", "{" + required + R"(,"summary":"s","later":[1]})", true},
        {"negative size",
         R"({"architecture":"x","graphicsAPI":"g","genre":"All Genres","controlsSummary":"c",)"
         R"("diskSizeBytes":-1,"sourceFormatLabel":"f","assetsDirectoryPath":"/a",)"
         R"("extractedAt":"2020-01-02T03:04:05Z","summary":"s"})",
         false},
        {"fractional size",
         R"({"architecture":"x","graphicsAPI":"g","genre":"All Genres","controlsSummary":"c",)"
         R"("diskSizeBytes":1.5,"sourceFormatLabel":"f","assetsDirectoryPath":"/a",)"
         R"("extractedAt":"2020-01-02T03:04:05Z","summary":"s"})",
         false},
        {"app id beyond 32 bits", "{" + required + R"(,"summary":"s","steamShortcutAppID":4294967296})", false},
        {"year as text", "{" + required + R"(,"summary":"s","releaseYear":"2004"})", false},
        {"date as a number",
         R"({"architecture":"x","graphicsAPI":"g","genre":"All Genres","controlsSummary":"c",)"
         R"("diskSizeBytes":1,"sourceFormatLabel":"f","assetsDirectoryPath":"/a",)"
         R"("extractedAt":1000,"summary":"s"})",
         false},
        {"not an object", "[]", false},
    };
    for (const auto& c : cases) {
        const auto document = json::try_parse_json(c.text);
        // Each text must parse as JSON, even the bare array, so that a refusal below comes from
        // the decoder and not from the parser.
        ASSERT_TRUE(document) << c.name;
        // decodeOrAbsent turns a failed decode into an absent result, so the table can treat
        // success and failure alike.
        EXPECT_EQ(model::decodeOrAbsent(*document, LocalGameMetadata::fromJson).has_value(), c.decodes) << c.name;
    }

    // The table only tells that decoding failed. Calling fromJson directly shows the kind of
    // error, which for a missing member must be keyNotFound.
    try {
        LocalGameMetadata::fromJson(*json::try_parse_json("{" + required + "}"));
        ADD_FAILURE() << "a record without summary decoded";
    } catch (const model::DecodeError& error) {
        EXPECT_EQ(error.kind(), model::DecodeError::Kind::keyNotFound);
    }
    const auto nullLogo =
        LocalGameMetadata::fromJson(*json::try_parse_json("{" + required + R"(,"summary":"s","logoPath":null})"));
    // A member given as null and a member left out both end up absent.
    EXPECT_FALSE(nullLogo.logoPath);
    EXPECT_FALSE(nullLogo.coverPath);
}

TEST(LocalGameMetadata, RecordsDifferingOnlyInTheirMomentAreUnequal) {
    LocalGameMetadata later = fullRecord();
    // One second is the smallest step the date text can show, and it must be enough to make two
    // records unequal.
    later.extractedAt += std::chrono::seconds(1);
    EXPECT_NE(later, fullRecord());
    EXPECT_EQ(fullRecord(), fullRecord());
}

}  // namespace
}  // namespace tolvane::kit
