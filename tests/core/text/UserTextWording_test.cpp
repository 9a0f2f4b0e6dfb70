#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "core/catalogue/CoreGameFacts.h"
#include "core/catalogue/GameCatalog.h"
#include "core/routing/RouteReason.h"
#include "core/text/PlatformWording.h"
#include "tests/support/LinuxWordingCheck.h"

// Reads every text literal of the program's sources (core/, emu/, app/) and fails on one that names the
// machine as a Mac without passing through the wording table.
namespace tolvane::text {
namespace {

namespace fs = std::filesystem;

struct Literal {
    std::string text;
    int line = 0;
    bool inWordingCall = false;
};

bool isIdentifierByte(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The wording calls: the table's own two, and the one-line helpers some files wrap them in.
bool isWordingCall(const std::string& identifier) {
    return identifier == "platformWording" || identifier == "platformWordingOfFixedText" || identifier == "worded";
}

// A small lexer for C++, QML and JavaScript: enough to tell literals from comments and include lines, and to see
// which literals stand inside the parentheses of a wording call. C++ string literals that follow each other are
// one text, as the compiler joins them.
std::vector<Literal> literalsOf(const std::string& source, bool cpp) {
    std::vector<Literal> literals;
    std::vector<int> wordingDepths;
    int depth = 0;
    int line = 1;
    std::size_t at = 0;
    std::string lastIdentifier;
    std::size_t lastStringEnd = std::string::npos;
    const auto followsAString = [&] {
        return cpp && lastStringEnd != std::string::npos &&
               std::all_of(source.begin() + static_cast<std::ptrdiff_t>(lastStringEnd),
                           source.begin() + static_cast<std::ptrdiff_t>(at),
                           [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; });
    };
    const auto advance = [&](std::size_t count) {
        for (std::size_t end = std::min(source.size(), at + count); at < end; ++at) {
            if (source[at] == '\n') ++line;
        }
    };
    while (at < source.size()) {
        const char c = source[at];
        const bool lineStart = at == 0 || source[at - 1] == '\n';
        if (source.compare(at, 2, "//") == 0 || (cpp && lineStart && source.compare(at, 8, "#include") == 0)) {
            advance(source.find('\n', at) == std::string::npos ? source.size() : source.find('\n', at) - at);
        } else if (source.compare(at, 2, "/*") == 0) {
            const std::size_t end = source.find("*/", at + 2);
            advance(end == std::string::npos ? source.size() : end + 2 - at);
        } else if (cpp && c == 'R' && source.compare(at, 2, "R\"") == 0 &&
                   (at == 0 || !isIdentifierByte(source[at - 1]))) {
            const std::size_t open = source.find('(', at);
            const std::string close = ")" + source.substr(at + 2, open - at - 2) + "\"";
            const std::size_t end = source.find(close, open);
            literals.push_back({source.substr(open + 1, end - open - 1), line, !wordingDepths.empty()});
            advance(end + close.size() - at);
        } else if (c == '"' || (!cpp && (c == '\'' || c == '`')) ||
                   (cpp && c == '\'' && (at == 0 || !std::isxdigit(static_cast<unsigned char>(source[at - 1]))))) {
            std::size_t end = at + 1;
            while (end < source.size() && source[end] != c) end += source[end] == '\\' ? 2 : 1;
            if (c == '"' && followsAString()) {
                literals.back().text += source.substr(at + 1, end - at - 1);
            } else {
                literals.push_back({source.substr(at + 1, end - at - 1), line, !wordingDepths.empty()});
            }
            advance(end + 1 - at);
            if (c == '"') {
                lastIdentifier.clear();
                lastStringEnd = at;
                continue;
            }
        } else if (isIdentifierByte(c)) {
            std::size_t end = at;
            while (end < source.size() && isIdentifierByte(source[end])) ++end;
            lastIdentifier = source.substr(at, end - at);
            lastStringEnd = std::string::npos;
            advance(end - at);
            continue;
        } else {
            if (c == '(') {
                ++depth;
                if (isWordingCall(lastIdentifier)) wordingDepths.push_back(depth);
            } else if (c == ')') {
                if (!wordingDepths.empty() && wordingDepths.back() == depth) wordingDepths.pop_back();
                --depth;
            }
            if (!std::isspace(static_cast<unsigned char>(c))) {
                lastIdentifier.clear();
                lastStringEnd = std::string::npos;
            }
            advance(1);
            continue;
        }
        lastIdentifier.clear();
        lastStringEnd = std::string::npos;
    }
    return literals;
}

struct Exception {
    const char* file;
    const char* text;
    const char* why;
};

// The macOS build's own refusal of an archive it cannot open, which sends the user to macOS extractors.
constexpr const char* kMacRarRefusal =
    "This .rar archive uses encryption or a RAR feature not supported by macOS built-in libarchive. Extract it with "
    "Unarchiver/Keka or install `unar` and drop the folder into Tolvane.";

// Texts that keep the Mac's name on purpose.
constexpr Exception kAllowed[] = {
    {"core/routing/RouteQuery.cpp", "Mac", "the model a route query assumes when its caller names none"},
    {"core/catalogue/DiscoveryFilters.cpp", "Native macOS", "the collection filter's stored text form"},
    // An imported macOS application or installer package is named for what it is: it cannot run here.
    {"app/import/ImportClassification.cpp", "Native macOS app ", "an imported macOS application"},
    {"app/import/ImportClassification.cpp", "Added macOS app ", "an imported macOS application"},
    {"app/import/ImportClassification.cpp", "macOS Installer package", "an imported macOS installer package"},
    {"app/import/ImportClassification.cpp", " \\u2014 ready to open in macOS Installer.",
     "an imported macOS installer package"},
    {"app/import/ImportedGameFacts.cpp", "macOS Package", "the kind badge of an imported macOS installer package"},
    {"app/import/SystemImportRoads.cpp", "Native macOS ", "an imported macOS application on a disc"},
    {"app/import/SystemImportRoads.cpp", "macOS ", "an imported macOS installer package on a disc"},
    // A game that is a macOS application (another store's, or imported) is refused for what it is.
    {"app/launch/DirectLaunch.cpp", ": it is a macOS program and cannot run here.",
     "a macOS application cannot run here"},
    {"app/artwork/LocalArtwork.cpp", "macOS .app icon", "the picture of an imported macOS application bundle"},
    // The platforms a Steam game is published for, as Steam lists them.
    {"app/library/ResolvedSteamGameDetails.cpp", "macOS", "a platform Steam lists for a game"},
    {"app/library/ResolvedSteamGameDetails.cpp", " \\u00B7 macOS", "a platform the catalogue lists for a game"},
    // A catalogue title's port for macOS, which has no build for this system, is named for what it is.
    {"core/catalogue/GameDefinition.cpp", "Native macOS Port", "the badge of a title ported to macOS only"},
    // The formats an imported game came in, named for what the files are.
    {"core/kit/GameFileFacts.cpp", ".APP macOS Bundle", "the source format of an imported macOS application bundle"},
    {"core/kit/GameFileFacts.cpp", ".PKG macOS Installer", "the source format of an imported macOS installer package"},
    {"app/kit/KitFacts.cpp", "macOS Package", "the architecture and format of an imported macOS installer package"},
    {"app/kit/KitFacts.cpp", "macOS Installer", "the graphics line of an imported macOS installer package"},
    // A browser's agent string is sent to web sites as the browser it names sends it.
    {"app/webgames/WebGraphicsPreset.cpp",
     "Mozilla/5.0 (Macintosh; Intel Mac OS X 10.15; rv:133.0) Gecko/20100101 Firefox/133.0",
     "the agent string of a browser on a Mac"},
    // The trademark notice names the marks as their owners hold them.
    {"app/qml/about/LegalAndAboutView.qml",
     "Tolvane Studio is an independent product, not affiliated with, endorsed by or sponsored by Apple (Mac, macOS, "
     "Apple Silicon, Metal, MetalFX, Rosetta, iPhone, iPad), Microsoft (Windows, DirectX), Valve (Steam, SteamOS, "
     "Proton), CodeWeavers (CrossOver) or Rockstar Games / Take-Two Interactive. All trademarks belong to their "
     "respective owners.",
     "the trademark notice"},
    // The emulation planner tells an Intel host what a Mac's memory would give it.
    {"emu/planner/HardwareScaling.cpp",
     "Intel x86-64 host; Apple Silicon unified memory gives much higher GPU bandwidth for PS3–PS5.",
     "a comparison with another kind of machine"},
    // The macOS build's own text of a refusal the Linux build words for its own extractors.
    {"app/import/ImporterVocabulary.cpp", kMacRarRefusal, "the text of the macOS build"},
    {"app/qml/tutorial/CopyrightStep.qml",
     "Apple, macOS, Metal, Windows, DirectX, Steam, CrossOver, and Rockstar Games are trademarks of their respective "
     "owners. Tolvane is independent software.",
     "the setup tour's trademark notice"},
};

// Fixed tables whose texts are worded where they are read rather than where they are written.
constexpr const char* kWordedWhereRead[] = {
    "core/routing/RouteReason.cpp",          "core/catalogue/GameCatalog.cpp",
    "core/catalogue/CoreGameFacts.cpp",      "core/catalogue/CompatibilityStatus.cpp",
    "emu/downloads/StandaloneDownloads.cpp", "app/home/ShelfFilter.cpp",
    "core/catalogue/PictureQualityMode.cpp",
};

// A text names the machine as a Mac when it says "Mac" or "macOS", or names the Mac's kind of processor ("Apple
// Silicon") where it is not speaking of a graphics or translation facility only a Mac has.
bool namesTheMac(const std::string& given) {
    // Saying that a switch applies to CrossOver for macOS only names the Mac as the other machine, not this one.
    static const std::regex macOnly(R"(for macOS only|\(macOS only\))");
    const std::string text = std::regex_replace(given, macOnly, "");
    static const std::regex mac(R"((^|[^A-Za-z0-9_])(Mac|Macs|macOS)($|[^A-Za-z0-9_]))");
    static const std::regex appleSilicon(R"((^|[^A-Za-z0-9_])Apple Silicon($|[^A-Za-z0-9_]))");
    static const std::regex macOnlyFacility(R"(Metal|Rosetta|SteamOS|[Tt]oolkit|GPTK|DXMT|MoltenVK)");
    return std::regex_search(text, mac) ||
           (std::regex_search(text, appleSilicon) && !std::regex_search(text, macOnlyFacility));
}

struct ScannedLiteral {
    std::string file;  // relative to the source tree
    Literal literal;
    bool worded = false;  // inside a wording call, or in a table worded where it is read

    std::string where() const { return file + ":" + std::to_string(literal.line) + " \"" + literal.text + "\""; }
};

// Every text literal of the program's sources, the wording table itself left out.
const std::vector<ScannedLiteral>& programLiterals() {
    static const std::vector<ScannedLiteral> all = [] {
        const fs::path root = TOLVANE_SOURCE_DIR;
        std::vector<ScannedLiteral> found;
        for (const char* folder : {"core", "emu", "app"}) {
            for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
                const std::string extension = entry.path().extension().string();
                if (extension != ".cpp" && extension != ".h" && extension != ".qml" && extension != ".js") continue;
                const std::string relative = fs::relative(entry.path(), root).generic_string();
                if (relative == "core/text/PlatformWording.cpp") continue;
                std::ifstream stream(entry.path(), std::ios::binary);
                std::stringstream buffer;
                buffer << stream.rdbuf();
                const bool cpp = extension == ".cpp" || extension == ".h";
                const bool wordedWhereRead = std::find(std::begin(kWordedWhereRead), std::end(kWordedWhereRead),
                                                       relative) != std::end(kWordedWhereRead);
                for (Literal& literal : literalsOf(buffer.str(), cpp)) {
                    const bool worded = literal.inWordingCall || wordedWhereRead;
                    found.push_back({relative, std::move(literal), worded});
                }
            }
        }
        return found;
    }();
    return all;
}

std::string listed(const std::vector<std::string>& faults) {
    std::string list;
    for (const std::string& fault : faults) list += fault + "\n";
    return list;
}

TEST(UserTextWording, NoTextOfTheProgramNamesTheMacOutsideTheWordingTable) {
    std::vector<std::string> faults;
    std::size_t worded = 0;
    for (const ScannedLiteral& scanned : programLiterals()) {
        if (!namesTheMac(scanned.literal.text)) continue;
        if (scanned.worded) {
            ++worded;
            if (namesTheMac(platformWording(scanned.literal.text)))
                faults.push_back(scanned.where() + " (the table misses it)");
            continue;
        }
        const bool allowed = std::any_of(std::begin(kAllowed), std::end(kAllowed), [&](const Exception& e) {
            return scanned.file == e.file && scanned.literal.text == e.text;
        });
        if (!allowed) faults.push_back(scanned.where());
    }
    EXPECT_TRUE(faults.empty()) << listed(faults);
    EXPECT_GT(worded, 20u) << "the scan no longer sees the worded texts";
}

// A text names a facility only a Mac has (the Metal graphics layer and its HUD, D3DMetal, MetalFX, the
// GameController framework) or sends the user to a macOS application (Unarchiver, Keka). On Linux such a text
// may only say that it applies to CrossOver for macOS, speak of the macOS-only toolkit, or name trademarks.
bool namesAMacOnlyFacility(const std::string& text) {
    static const std::regex facility(
        R"((^|[^A-Za-z0-9_])(Metal|D3DMetal|MetalFX|GameController|Unarchiver|Keka)($|[^A-Za-z0-9_]))");
    return std::regex_search(text, facility);
}

bool saysItIsMacOnly(const std::string& text) {
    static const std::regex macOnly(
        R"(for macOS only|\(macOS only\)|[Tt]oolkit|GPTK|trademark|does not (bundle|ship))");
    return std::regex_search(text, macOnly);
}

// Texts that name a Mac-only facility for what it is, not as something in use here. No file is exempt as a whole:
// the catalogue's and the routing's tables are worded like every other text.
constexpr Exception kFacilityNamed[] = {
    {"core/model/EngineIdentity.cpp", "D3DMetal", "the name of a graphics backend a route or override names"},
    {"app/performance/EngineFigures.cpp", "MetalFX", "the bottle's flag, named as its file holds it"},
    {"app/performance/EngineFigures.cpp", "Metal 4", "the macOS build's name of the bottle's flag"},
    {"app/import/ImporterVocabulary.cpp", kMacRarRefusal, "the text of the macOS build"},
    {"app/kit/KitFacts.cpp", "Native Metal", "the macOS build's graphics line of a native program"},
};

// A C++ literal as the program holds it: its \uXXXX escapes read as the characters they stand for.
std::string unescaped(const std::string& literal) {
    std::string text;
    for (std::size_t at = 0; at < literal.size(); ++at) {
        const auto hexDigit = [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; };
        if (literal.compare(at, 2, "\\u") == 0 && at + 6 <= literal.size() &&
            std::all_of(literal.begin() + static_cast<std::ptrdiff_t>(at) + 2,
                        literal.begin() + static_cast<std::ptrdiff_t>(at) + 6, hexDigit)) {
            const unsigned code = static_cast<unsigned>(std::stoul(literal.substr(at + 2, 4), nullptr, 16));
            if (code < 0x80) {
                text += static_cast<char>(code);
            } else if (code < 0x800) {
                text += static_cast<char>(0xC0 | (code >> 6));
                text += static_cast<char>(0x80 | (code & 0x3F));
            } else {
                text += static_cast<char>(0xE0 | (code >> 12));
                text += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
                text += static_cast<char>(0x80 | (code & 0x3F));
            }
            at += 5;
        } else {
            text += literal[at];
        }
    }
    return text;
}

TEST(UserTextWording, NoTextClaimsAMacOnlyFacilityIsInUseHere) {
    std::vector<std::string> faults;
    for (const ScannedLiteral& scanned : programLiterals()) {
        const std::string& text = scanned.literal.text;
        if (!namesAMacOnlyFacility(text)) continue;
        const std::string shown = scanned.worded ? platformWording(unescaped(text)) : text;
        if (!namesAMacOnlyFacility(shown) || saysItIsMacOnly(shown)) continue;
        const bool allowed = std::any_of(std::begin(kFacilityNamed), std::end(kFacilityNamed), [&](const Exception& e) {
            return scanned.file == e.file && (std::string_view(e.text).empty() || text == e.text);
        });
        if (!allowed) faults.push_back(scanned.where());
    }
    EXPECT_TRUE(faults.empty()) << listed(faults);
}

// Literals that hold a macOS-only word but are never read on Linux: the macOS build's own texts, the places a Mac
// keeps its files, and the content of macOS files.
constexpr Exception kNotReadOnLinux[] = {
    {"core/engine/WineEngineCandidates.cpp", "~/Library/Application Support/com.isaacmarovitz.Whisky",
     "where a Mac keeps Whisky's runtime, looked in by the macOS build"},
    {"core/host/HostProbe.cpp", "Library/Apple/usr/libexec/oah", "where a Mac keeps Rosetta, looked for"},
    {"core/host/HostProbe.cpp", "Library/Apple/usr/libexec/oah/oahd", "where a Mac keeps Rosetta, looked for"},
    {"app/paths/CrossOverLayout.h", "Library/Containers/com.isaacmarovitz.Whisky/Bottles",
     "where a Mac keeps Whisky's bottles, looked in"},
    {"app/whisky/Whisky.h", "/Applications/Whisky.app/Contents/Resources/WhiskyCmd",
     "where a Mac keeps Whisky's tool, the setting's default there"},
    {"app/toolkit/ToolkitImporter.cpp",
     "<!DOCTYPE plist PUBLIC \\\"-//Apple//DTD PLIST 1.0//EN\\\" "
     "\\\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\\\">",
     "the property list the toolkit's marker file is written as"},
    {"app/performance/BenchmarkStudioModel.cpp", "Rosetta 2 Ready", "the macOS build's chip"},
    {"app/performance/BenchmarkStudioModel.cpp", "Rosetta 2 Missing", "the macOS build's chip"},
    {"core/model/EngineIdentity.cpp", "D3DMetal", "the backend's name, which every override and route names"},
    {"app/performance/EngineFigures.cpp", "Metal 4", "the macOS build's name of the bottle's flag"},
    {"app/import/ImporterVocabulary.cpp", kMacRarRefusal, "the text of the macOS build"},
    {"app/kit/KitFacts.cpp", "Native Metal", "the macOS build's graphics line of a native program"},
};

TEST(UserTextWording, NoTextOfTheProgramNamesAMacOnlyWordOnLinux) {
    std::vector<std::string> faults;
    for (const ScannedLiteral& scanned : programLiterals()) {
        const std::string text = unescaped(scanned.literal.text);
        const std::string shown = scanned.worded ? platformWording(text) : text;
        const std::vector<std::string> words = tolvane::testing::macOnlyWordsIn(shown);
        if (words.empty()) continue;
        const bool notRead =
            std::any_of(std::begin(kNotReadOnLinux), std::end(kNotReadOnLinux),
                        [&](const Exception& e) { return scanned.file == e.file && scanned.literal.text == e.text; });
        if (!notRead) faults.push_back(scanned.where() + " reads \"" + shown + "\"");
    }
    EXPECT_TRUE(faults.empty()) << listed(faults);
}

// The catalogue's and the routing's texts as the program hands them out, whatever table or composition they come from.
TEST(UserTextWording, TheCatalogueAndTheRoutingHandOutLinuxTexts) {
    std::vector<std::string> texts;
    for (const catalogue::GameDefinition& game : catalogue::definitions()) {
        texts.insert(texts.end(), {game.recommendedNote, game.graphicsAPI, game.engineName});
        if (const auto core = catalogue::coreLibraryDefinition(game.appID)) texts.push_back(core->recommendedNote);
        texts.emplace_back(game.statusBadge());
    }
    for (int reason = 0; reason <= static_cast<int>(routing::RouteReason::noEngine); ++reason) {
        texts.emplace_back(routing::sentence(static_cast<routing::RouteReason>(reason)));
    }
    ASSERT_GT(texts.size(), 100u);
    EXPECT_TRUE(tolvane::testing::textsWithMacOnlyWords(texts).empty())
        << listed(tolvane::testing::textsWithMacOnlyWords(texts));
}

TEST(UserTextWording, TheMacIsNamedByItsNameOrItsProcessorOutsideMacOnlyFacilities) {
    EXPECT_TRUE(namesTheMac("Runs on the Mac"));
    EXPECT_TRUE(namesTheMac("Native macOS Port"));
    EXPECT_TRUE(namesTheMac("Apple Silicon Ready"));
    EXPECT_TRUE(namesTheMac("Apple Silicon Verified Catalog"));
    EXPECT_FALSE(namesTheMac("iMac, Macintosh and MacBook"));
    EXPECT_FALSE(namesTheMac("D3DMetal requires Apple Silicon"));
    EXPECT_FALSE(namesTheMac("SteamOS VM requires Apple Silicon"));
    EXPECT_FALSE(namesTheMac("Linux Ready"));
}

TEST(UserTextWording, MacOnlyFacilitiesAreNamedByTheirWholeNames) {
    EXPECT_TRUE(namesAMacOnlyFacility("Show compact Metal HUD overlay on screen"));
    EXPECT_TRUE(namesAMacOnlyFacility("CrossOver D3DMetal is ready"));
    EXPECT_TRUE(namesAMacOnlyFacility("Extract it with Unarchiver/Keka"));
    EXPECT_TRUE(namesAMacOnlyFacility("Auto-updates via macOS GameController notifications"));
    EXPECT_FALSE(namesAMacOnlyFacility("tolvane.enableMetalFX"));
    EXPECT_FALSE(namesAMacOnlyFacility("D3DM_ENABLE_METALFX"));
    EXPECT_FALSE(namesAMacOnlyFacility("SDL_GameControllerOpen"));
    EXPECT_TRUE(saysItIsMacOnly("MetalFX Temporal Upscaling (CrossOver for macOS only)"));
    EXPECT_FALSE(saysItIsMacOnly("MetalFX Temporal Upscaling"));
}

TEST(UserTextWording, TheScanSeesLiteralsAndTheirWordingCalls) {
    const std::string source =
        "// on the Mac\n"
        "auto a = \"on this Mac\"; /* Mac */\n"
        "auto b = text::platformWording(flag ? \"the Mac\" : \"x\") + \"Mac\";\n"
        "auto c = R\"x(macOS)x\"; int d = 1'000; auto e = 'M';\n"
        "auto f = \"on the \"\n  \"Mac\"; auto g = \"x\" L\"y\";\n";
    const std::vector<Literal> literals = literalsOf(source, true);
    ASSERT_EQ(literals.size(), 9u);
    EXPECT_EQ(literals[0].text, "on this Mac");
    EXPECT_FALSE(literals[0].inWordingCall);
    EXPECT_EQ(literals[1].text, "the Mac");
    EXPECT_TRUE(literals[1].inWordingCall);
    EXPECT_TRUE(literals[2].inWordingCall);
    EXPECT_EQ(literals[3].text, "Mac");
    EXPECT_FALSE(literals[3].inWordingCall);
    EXPECT_EQ(literals[4].text, "macOS");
    EXPECT_EQ(literals[4].line, 4);
    EXPECT_EQ(literals[5].text, "M");
    // Literals the compiler joins are one text; a prefix stands between two texts.
    EXPECT_EQ(literals[6].text, "on the Mac");
    EXPECT_EQ(literals[7].text, "x");
    EXPECT_EQ(literals[8].text, "y");
}

}  // namespace
}  // namespace tolvane::text
