/*
 * Sets screen, upscaler and quality values in an XML text by searching for element names and
 * splicing in whole new elements. Both entry points copy the text into a result, derive name and
 * value pairs from the profile and the optional full-screen size, and pass them through
 * applySettings with an edit function. They differ mainly in that function: patch_xml rewrites the
 * first usable occurrence, patchGraphicsXml each match of a stricter pattern. Every edit searches
 * the text left by the one before it. An element that is not found is reported as missing, not
 * inserted.
 */
#include "core/patchers/XmlSettingsPatch.h"

#include <algorithm>
#include <functional>

#include "core/patchers/TextLines.h"
#include "core/text/Utf8.h"

namespace tolvane::patchers {
namespace {

bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

using Settings = std::vector<std::pair<std::string, std::string>>;

// Gives eight pairs, or ten with a full-screen size, which also resets both resolution indexes.
// The list order becomes the order of the reported names.
Settings valueSettings(PixelSize size, const std::string& fsr, bool fullScreen, std::string_view qualityTier) {
    const std::string width = decimalText(size.width);
    const std::string height = decimalText(size.height);
    Settings settings = {{"windowed", "2"},
                         {"screenWidth", width},
                         {"screenHeight", height},
                         {"screenWidthWindowed", width},
                         {"screenHeightWindowed", height},
                         {"vSync", "0"},
                         {"fsr2Index", fsr}};
    if (fullScreen) {
        settings.emplace_back("resolutionIndex", "0");
        settings.emplace_back("resolutionIndexWindowed", "0");
    }
    settings.emplace_back("grassLod", grassLod(qualityTier));
    return settings;
}

void appendOnce(std::vector<std::string>& list, const std::string& name) {
    if (std::find(list.begin(), list.end(), name) == list.end()) list.push_back(name);
}

// Runs `edit` for every setting and sorts the names into changed and missing.
void applySettings(PatchResult& result, const Settings& settings,
                   const std::function<bool(std::string&, const std::string&, const std::string&)>& edit) {
    for (const auto& [name, value] : settings) {
        // The edit runs first, and its result selects by reference which of the two lists receives
        // the name.
        appendOnce(edit(result.patchedXML, name, value) ? result.changedKeys : result.missingKeys, name);
    }
}

// Name and value go in unescaped, so they must hold no XML special characters; the numbers and
// fixed names passed here do not.
std::string valueElement(const std::string& name, const std::string& value) {
    return "<" + name + " value=\"" + value + "\" />";
}

std::string textElement(const std::string& name, const std::string& value) {
    return "<" + name + ">" + value + "</" + name + ">";
}

bool isXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The attribute rule of the core library: the first self-closing occurrence that carries "value=".
bool setFirstValueElement(std::string& xml, const std::string& name, const std::string& value) {
    const std::string open = "<" + name;
    std::size_t cursor = 0;
    while (true) {
        const std::size_t start = xml.find(open, cursor);
        if (start == std::string::npos) return false;
        const std::size_t afterName = start + open.size();
        // Without a space after it, the hit is only the start of a longer name: a search for
        // screenWidth also finds screenWidthWindowed.
        if (afterName >= xml.size() || !isXmlSpace(xml[afterName])) {
            cursor = afterName;
            continue;
        }
        const std::size_t close = xml.find("/>", afterName);
        if (close == std::string::npos) return false;
        const std::string_view inside = std::string_view(xml).substr(afterName, close - afterName);
        // A ">" before the "/>" means this tag ended earlier and the "/>" belongs to a later
        // element. The search resumes right after the name, so elements in between are still seen.
        if (contains(inside, ">")) {
            cursor = afterName;
            continue;
        }
        if (!contains(inside, "value=")) {
            // This element is self-closing but has no value, so the search can skip all of it.
            cursor = close + 2;
            continue;
        }
        // The whole element is replaced, so the new one carries the value attribute alone.
        xml.replace(start, close + 2 - start, valueElement(name, value));
        return true;
    }
}

// The text rule of the core library: the first opening tag and the first closing tag after it.
bool setFirstTextElement(std::string& xml, const std::string& name, const std::string& value) {
    // The opening tag must match exactly; one with attributes or spaces inside is not found.
    const std::size_t start = xml.find("<" + name + ">");
    if (start == std::string::npos) return false;
    const std::string closing = "</" + name + ">";
    // Starting at the opening tag ignores a stray closing tag before it. Whatever lies between the
    // two tags is replaced.
    const std::size_t end = xml.find(closing, start);
    if (end == std::string::npos) return false;
    xml.replace(start, end + closing.size() - start, textElement(name, value));
    return true;
}

// White space as the regular-expression class \s sees it: one Unicode White_Space character at `offset`.
std::size_t whiteSpaceLength(std::string_view text, std::size_t offset) {
    // Zero stands for the end of the text, an invalid sequence or a character that is not white
    // space; skipWhiteSpace relies on it to stop.
    if (offset >= text.size()) return 0;
    const text::DecodedChar decoded = text::decodeUtf8At(text, offset);
    return decoded.valid && isTrimmable(decoded.codepoint, TrimRule::WhiteSpace) ? decoded.length : 0;
}

std::size_t skipWhiteSpace(std::string_view text, std::size_t offset) {
    while (const std::size_t length = whiteSpaceLength(text, offset)) offset += length;
    return offset;
}

// Length of <name\s+value="[^"]*"\s*/> at `start`, or 0.
std::size_t valueElementMatch(std::string_view xml, std::size_t start, std::string_view name) {
    // Steps over "<" and the name: for vSync found at 10, `at` becomes 16.
    std::size_t at = start + 1 + name.size();
    const std::size_t afterSpace = skipWhiteSpace(xml, at);
    // At least one space is required, which also rejects longer names that merely begin with this
    // one.
    if (afterSpace == at) return 0;
    at = afterSpace;
    if (!xml.substr(at).starts_with("value=\"")) return 0;
    // The 7 skips value=" so that the search finds the closing quote and not the opening one.
    const std::size_t quote = xml.find('"', at + 7);
    if (quote == std::string_view::npos) return 0;
    at = skipWhiteSpace(xml, quote + 1);
    if (!xml.substr(at).starts_with("/>")) return 0;
    // The length counts from the "<", so the caller can add it to the match position.
    return at + 2 - start;
}

// Length of <name>[^<]*</name> at `start`, or 0.
std::size_t textElementMatch(std::string_view xml, std::size_t start, std::string_view name) {
    // First position after the opening tag: for treeQuality at 0 that is 13, with the ">" expected
    // at 12. The size test must come first to keep that access in range.
    const std::size_t body = start + name.size() + 2;
    if (body > xml.size() || xml[body - 1] != '>') return 0;
    // The first "<" in the body has to begin the closing tag, so an element holding a child or a
    // comment does not match.
    const std::size_t lessThan = xml.find('<', body);
    if (lessThan == std::string_view::npos) return 0;
    const std::string closing = "</" + std::string(name) + ">";
    if (!xml.substr(lessThan).starts_with(closing)) return 0;
    return lessThan + closing.size() - start;
}

// Replaces every match of one element form, left to right; true when there was at least one.
bool setEveryElement(std::string& xml, const std::string& name, const std::string& replacement,
                     std::size_t (*match)(std::string_view, std::size_t, std::string_view)) {
    const std::string open = "<" + name;
    std::string out;
    bool found = false;
    // End of the part of `xml` already carried into `out`. `xml` stays unchanged during the scan,
    // so offsets remain valid. Matches of length 20 at 10 and 50 give bytes 0 to 9, a replacement,
    // bytes 30 to 49, a replacement, then the rest from 70.
    std::size_t copied = 0;
    for (std::size_t at = xml.find(open); at != std::string::npos; at = xml.find(open, at)) {
        const std::size_t length = match(xml, at, name);
        if (length == 0) {
            // Moves past this "<" only, so the next search cannot return the same hit and loop
            // forever.
            at += 1;
            continue;
        }
        out.append(xml, copied, at - copied);
        out += replacement;
        copied = at + length;
        // Continues behind the match in the source text, so a replacement is never searched
        // itself.
        at = copied;
        found = true;
    }
    if (!found) return false;
    out.append(xml, copied);
    xml = std::move(out);
    return true;
}

std::string fullScreenNote(PixelSize size, std::string_view tail) {
    return "full screen " + decimalText(size.width) + "x" + decimalText(size.height) + std::string(tail);
}

}  // namespace

json::JsonValue PatchResult::to_json() const {
    const auto texts = [](const std::vector<std::string>& list) {
        json::JsonValue array = json::JsonValue::array();
        for (const std::string& item : list) array.push(item);
        return array;
    };
    json::JsonValue document = json::JsonValue::object();
    document.add("patchedXML", patchedXML);
    document.add("changedKeys", texts(changedKeys));
    document.add("missingKeys", texts(missingKeys));
    document.add("screenNote", screenNote ? json::JsonValue(*screenNote) : json::JsonValue());
    return document;
}

// The order of the tests decides when a text holds several of the words: Performance wins over
// Balanced, and Balanced over Quality. "FSR 2 performance" gives "3" when case is ignored but "0"
// when it is exact.
std::string fsrIndex(std::string_view upscaleMode, MatchCase match) {
    const std::string mode = match == MatchCase::Exact ? std::string(upscaleMode) : text::asciiLowercased(upscaleMode);
    const bool exact = match == MatchCase::Exact;
    if (contains(mode, exact ? "Performance" : "performance")) return "3";
    if (contains(mode, exact ? "Balanced" : "balanced")) return "2";
    if (contains(mode, exact ? "Quality" : "quality")) return "1";
    return "0";
}

// Ultra ranks above Max here, as it does in qualityLevels. Unknown and empty tiers take the last
// value.
std::string grassLod(std::string_view qualityTier) {
    if (qualityTier == "Max") return "1.250000";
    if (qualityTier == "Ultra") return "1.500000";
    if (qualityTier == "High") return "1.000000";
    if (qualityTier == "Medium") return "0.750000";
    return "0.500000";
}

// Lower tiers name fewer elements: Medium leaves out farShadowQuality and terrainShadowQuality,
// and the fallback sets only four. An element left out is neither edited nor reported as missing.
std::vector<std::pair<std::string, std::string>> qualityLevels(std::string_view qualityTier) {
    const std::string low = "kSettingLevel_Low";
    const std::string medium = "kSettingLevel_Medium";
    const std::string high = "kSettingLevel_High";
    const std::string ultra = "kSettingLevel_Ultra";
    if (qualityTier == "Ultra") {
        return {{"decalQuality", ultra},   {"farShadowQuality", medium}, {"lightingQuality", high},
                {"particleQuality", high}, {"shadowQuality", high},      {"terrainShadowQuality", high},
                {"textureQuality", ultra}, {"treeQuality", high},        {"waterQuality", high}};
    }
    if (qualityTier == "Max") {
        return {{"decalQuality", high},      {"farShadowQuality", medium}, {"lightingQuality", high},
                {"particleQuality", medium}, {"shadowQuality", medium},    {"terrainShadowQuality", medium},
                {"textureQuality", high},    {"treeQuality", medium},      {"waterQuality", medium}};
    }
    if (qualityTier == "High") {
        return {{"decalQuality", low},      {"farShadowQuality", low}, {"lightingQuality", low},
                {"particleQuality", low},   {"shadowQuality", low},    {"terrainShadowQuality", low},
                {"textureQuality", medium}, {"treeQuality", low},      {"waterQuality", low}};
    }
    if (qualityTier == "Medium") {
        return {{"decalQuality", low},   {"lightingQuality", low}, {"particleQuality", low}, {"shadowQuality", low},
                {"textureQuality", low}, {"treeQuality", low},     {"waterQuality", low}};
    }
    return {{"shadowQuality", low}, {"textureQuality", low}, {"treeQuality", low}, {"waterQuality", low}};
}

PatchResult patch_xml(std::string_view xml, const XmlProfileSettings& profile, std::optional<PixelSize> fullScreen) {
    PatchResult result;
    result.patchedXML = std::string(xml);
    // value_or evaluates its argument first, so the profile's resolution is read even when a
    // full-screen size wins.
    const PixelSize size = fullScreen.value_or(dimensions(profile.resolution, ResolutionRule::Library));
    const std::string fsr = fullScreen ? "2" : fsrIndex(profile.upscaleMode, MatchCase::IgnoringAsciiCase);
    if (fullScreen) result.screenNote = fullScreenNote(size, " points, FSR Balanced");

    applySettings(result, valueSettings(size, fsr, fullScreen.has_value(), profile.qualityTier), setFirstValueElement);
    applySettings(result, qualityLevels(profile.qualityTier), setFirstTextElement);
    return result;
}

PatchResult patchGraphicsXml(std::string_view xml, const XmlProfileSettings& profile,
                             std::optional<PixelSize> fullScreen, bool preserveUpscaler) {
    PatchResult result;
    result.patchedXML = std::string(xml);
    const PixelSize size = fullScreen.value_or(dimensions(profile.resolution, ResolutionRule::Application));
    // A full-screen size forces Balanced unless the upscaler is to be preserved; without a
    // full-screen size the flag has no effect. Preserving "FSR 2 Quality" gives "1" and a note
    // ending in " px, FSR 2 Quality".
    const std::string fsr = fullScreen && !preserveUpscaler ? "2" : fsrIndex(profile.upscaleMode, MatchCase::Exact);
    if (fullScreen) {
        result.screenNote = preserveUpscaler ? fullScreenNote(size, " px, " + std::string(profile.upscaleMode))
                                             : fullScreenNote(size, " points, FSR Balanced");
    }

    applySettings(result, valueSettings(size, fsr, fullScreen.has_value(), profile.qualityTier),
                  [](std::string& text, const std::string& name, const std::string& value) {
                      return setEveryElement(text, name, valueElement(name, value), valueElementMatch);
                  });
    applySettings(result, qualityLevels(profile.qualityTier),
                  [](std::string& text, const std::string& name, const std::string& value) {
                      return setEveryElement(text, name, textElement(name, value), textElementMatch);
                  });
    return result;
}

}  // namespace tolvane::patchers
