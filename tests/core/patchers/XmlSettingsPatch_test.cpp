/*
 * Compares two edits of the same graphics settings XML, patch_xml and patchGraphicsXml. Both take
 * the document, the profile's settings and an optional screen size, and give back a PatchResult
 * with the new text, the keys changed, the keys not found and an optional note. On the full
 * fixture the two must agree, while short snippets pin where they part. The remaining tests cover
 * the lookups that turn an upscaler mode or a quality tier into file values, and the JSON form of
 * the result.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/patchers/XmlSettingsPatch.h"
#include "tests/core/patchers/RunTool.h"
#include "tests/support/TempDir.h"

namespace tolvane::patchers {
namespace {

// Holds the resolution, the upscaler mode and the quality tier, in that order. The expected
// fixture file was made for these values, so changing one here breaks the golden test.
const XmlProfileSettings kHighBalanced{"2560x1440", "FSR 2 Balanced", "High"};

std::string fixture(std::string_view name) {
    return testing::readFile(testing::testDataPath("core/patchers/data/" + std::string(name)));
}

TEST(XmlSettingsPatch, SystemXmlGoldenForBothEdits) {
    const std::string original = fixture("system.xml");
    const std::string expected = fixture("system.high-2560x1440.xml");
    // Vectors compare in order, so this also fixes the order in which the edits report their keys.
    const std::vector<std::string> changed = {
        "windowed",        "screenWidth",     "screenHeight",  "screenWidthWindowed",  "screenHeightWindowed",
        "vSync",           "fsr2Index",       "grassLod",      "decalQuality",         "farShadowQuality",
        "lightingQuality", "particleQuality", "shadowQuality", "terrainShadowQuality", "textureQuality",
        "treeQuality",     "waterQuality"};

    const PatchResult library = patch_xml(original, kHighBalanced, std::nullopt);
    const PatchResult application = patchGraphicsXml(original, kHighBalanced, std::nullopt, false);
    for (const PatchResult& result : {library, application}) {
        EXPECT_EQ(result.patchedXML, expected);
        EXPECT_EQ(result.changedKeys, changed);
        EXPECT_TRUE(result.missingKeys.empty());
        // The note belongs to the full screen case, and no screen size was passed.
        EXPECT_FALSE(result.screenNote);
    }

    testing::TempDir dir;
    const auto written = dir.write("system.xml", library.patchedXML);
    // Matching the fixture does not prove that the text is well formed, so a separate parser reads
    // it as well. The tool takes a path, which is why the result is written to disk first.
    EXPECT_EQ(testing::runTool({"xmllint", "--noout", written.string()}), 0);
}

TEST(XmlSettingsPatch, FullScreenSizeSelectsBalancedUnlessTheUpscalerStays) {
    const std::string original = fixture("system.xml");
    const XmlProfileSettings quality{"2560x1440", "FSR 2 Quality", "Max"};
    // The screen size differs from the profile's 2560x1440 so that the output shows which of the
    // two won.
    const PixelSize screen{1512, 982};

    // With a screen size the screen wins: the width becomes 1512, both resolution indexes become
    // 0, and the upscaler index becomes 2 for Balanced although the profile asks for Quality,
    // which is 1.
    const PatchResult library = patch_xml(original, quality, screen);
    EXPECT_EQ(library.screenNote, "full screen 1512x982 points, FSR Balanced");
    EXPECT_NE(library.patchedXML.find("<fsr2Index value=\"2\" />"), std::string::npos);
    EXPECT_NE(library.patchedXML.find("<screenWidth value=\"1512\" />"), std::string::npos);
    EXPECT_NE(library.patchedXML.find("<resolutionIndex value=\"0\" />"), std::string::npos);
    EXPECT_NE(library.patchedXML.find("<resolutionIndexWindowed value=\"0\" />"), std::string::npos);
    EXPECT_EQ(patchGraphicsXml(original, quality, screen, false), library);

    // With the last argument true the profile's upscaler stays, so the index is 1. The note then
    // names that mode and counts in px instead of points.
    const PatchResult kept = patchGraphicsXml(original, quality, screen, true);
    EXPECT_EQ(kept.screenNote, "full screen 1512x982 px, FSR 2 Quality");
    EXPECT_NE(kept.patchedXML.find("<fsr2Index value=\"1\" />"), std::string::npos);

    const PatchResult windowed = patch_xml(original, quality, std::nullopt);
    // Without a screen size the resolution index is not touched: it reads 12 and is not reported
    // as changed.
    EXPECT_NE(windowed.patchedXML.find("<resolutionIndex value=\"12\" />"), std::string::npos);
    EXPECT_EQ(std::count(windowed.changedKeys.begin(), windowed.changedKeys.end(), "resolutionIndex"), 0);
}

TEST(XmlSettingsPatch, EmptyDocumentListsEveryTriedElementAsMissing) {
    for (const PatchResult& result :
         {patch_xml("", kHighBalanced, std::nullopt), patchGraphicsXml("", kHighBalanced, std::nullopt, true)}) {
        EXPECT_EQ(result.patchedXML, "");
        EXPECT_TRUE(result.changedKeys.empty());
        // Seventeen is the number of keys the golden test lists as changed. Here none of them can
        // be found, so all move to the missing list.
        EXPECT_EQ(result.missingKeys.size(), 17u);
    }
    // Tier names match by exact case, so "high" is an unknown tier. It tries four quality elements
    // where "High" tries nine, which brings the list from 17 keys down to 12. The unknown mode "x"
    // still has fsr2Index tried.
    const PatchResult lowerCaseTier = patch_xml("", {"2560x1440", "x", "high"}, std::nullopt);
    EXPECT_EQ(lowerCaseTier.missingKeys,
              (std::vector<std::string>{"windowed", "screenWidth", "screenHeight", "screenWidthWindowed",
                                        "screenHeightWindowed", "vSync", "fsr2Index", "grassLod", "shadowQuality",
                                        "textureQuality", "treeQuality", "waterQuality"}));
}

// The core library rewrites the first usable occurrence of an element; the application's edit rewrites every
// occurrence of its stricter element forms.
TEST(XmlSettingsPatch, LibraryAndApplicationEditsSideBySide) {
    struct Case {
        std::string name;
        std::string xml;
        std::string element;
        std::string library;      // patched text, or "missing"
        std::string application;  // patched text, or "missing"
    };
    // A rewritten element comes out in one fixed form, whatever its spacing or quotes were. A name
    // has to match as a whole: screenWidth must not be found inside screenWidthWindowed. The Low
    // in the decalQuality row is no slip, as the High tier sets that element to kSettingLevel_Low.
    const std::vector<Case> cases = {
        {"repeated element", "<vSync value=\"1\" /><vSync value=\"1\"/>", "vSync",
         "<vSync value=\"0\" /><vSync value=\"1\"/>", "<vSync value=\"0\" /><vSync value=\"0\" />"},
        {"single quotes", "<screenWidth value='1'/>", "screenWidth", "<screenWidth value=\"2560\" />", "missing"},
        {"longer name first", "<screenWidthWindowed value=\"1\" /><screenWidth value=\"1\" />", "screenWidth",
         "<screenWidthWindowed value=\"2560\" /><screenWidth value=\"2560\" />",
         "<screenWidthWindowed value=\"2560\" /><screenWidth value=\"2560\" />"},
        {"only the longer name", "<screenWidthWindowed value=\"1\" />", "screenWidth", "missing", "missing"},
        {"no value attribute first", "<windowed mode=\"1\" /><windowed value=\"1\" />", "windowed",
         "<windowed mode=\"1\" /><windowed value=\"2\" />", "<windowed mode=\"1\" /><windowed value=\"2\" />"},
        {"not self-closing", "<vSync value=\"1\"></vSync>", "vSync", "missing", "missing"},
        {"markup inside a text element", "<decalQuality><!-- c --></decalQuality>", "decalQuality",
         "<decalQuality>kSettingLevel_Low</decalQuality>", "missing"},
        {"text element with an attribute", "<textureQuality a=\"1\">x</textureQuality>", "textureQuality", "missing",
         "missing"},
        {"line break before value", "<grassLod\n\tvalue=\"0\"\n/>", "grassLod", "<grassLod value=\"1.000000\" />",
         "<grassLod value=\"1.000000\" />"},
    };
    for (const Case& c : cases) {
        const PatchResult library = patch_xml(c.xml, kHighBalanced, std::nullopt);
        const PatchResult application = patchGraphicsXml(c.xml, kHighBalanced, std::nullopt, true);
        // Judges one element by changedKeys and not by comparing texts, because the edit may have
        // changed other elements. In "only the longer name" screenWidthWindowed can be rewritten,
        // yet the outcome for screenWidth is "missing".
        const auto outcome = [&](const PatchResult& result) {
            const bool changed =
                std::find(result.changedKeys.begin(), result.changedKeys.end(), c.element) != result.changedKeys.end();
            return changed ? result.patchedXML : std::string("missing");
        };
        EXPECT_EQ(outcome(library), c.library) << c.name;
        EXPECT_EQ(outcome(application), c.application) << c.name;
    }
}

TEST(XmlSettingsPatch, UpscalerIndexAndGrassLevel) {
    struct Case {
        std::string mode;
        std::string library;
        std::string application;
    };
    // A mode that matches nothing gives 0, the same as Native. That is why "fsr 2 performance" is
    // 3 when case is ignored and 0 when it counts.
    const std::vector<Case> cases = {
        {"FSR 2 Ultra Performance", "3", "3"}, {"FSR 2 Balanced", "2", "2"},
        {"FSR 2 Quality", "1", "1"},           {"Native", "0", "0"},
        {"fsr 2 performance", "3", "0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fsrIndex(c.mode, MatchCase::IgnoringAsciiCase), c.library) << c.mode;
        EXPECT_EQ(fsrIndex(c.mode, MatchCase::Exact), c.application) << c.mode;
    }
    EXPECT_EQ(grassLod("Ultra"), "1.500000");
    EXPECT_EQ(grassLod("Max"), "1.250000");
    // An unknown tier is no error: it falls back to 0.500000, and the exact match makes "ultra"
    // unknown.
    EXPECT_EQ(grassLod("ultra"), "0.500000");
    // The same fallback for the quality elements: these four are the ones the lower-case tier
    // tried above.
    EXPECT_EQ(qualityLevels("ultra").size(), 4u);
}

TEST(XmlSettingsPatch, JsonDocumentWritesNullForAnAbsentNote) {
    PatchResult result{"<a/>", {"windowed"}, {"vSync"}, std::nullopt};
    // An absent note is written as null and not left out, so a reader of the JSON can count on all
    // four keys.
    EXPECT_EQ(result.to_json().to_json_string(),
              R"({"patchedXML":"<a/>","changedKeys":["windowed"],"missingKeys":["vSync"],"screenNote":null})");
    result.screenNote = "full screen 1x1 points, FSR Balanced";
    EXPECT_EQ(result.to_json().get("screenNote")->as_str(), "full screen 1x1 points, FSR Balanced");
}

}  // namespace
}  // namespace tolvane::patchers
