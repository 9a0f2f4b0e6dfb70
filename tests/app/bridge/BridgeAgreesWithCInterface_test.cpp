// The application's door and the core library's C interface are two doors to the same operations: for every
// text, the door answers what a C caller gets back (the same document, the same absence), except where the
// door refuses to edit a file it could only read in part.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/bridge/TolvaneNativeBridge.h"
#include "core/capi/tolvane.h"
#include "core/json/JsonValue.h"
#include "core/text/DecimalNumber.h"
#include "tests/app/bridge/BridgeBytes.h"

namespace tolvane::app {
namespace {

using namespace std::string_literals;
using Bridge = TolvaneNativeBridge;
using testing::bytesOf;

// The text a C function returned, released the way every caller must.
std::optional<std::string> taken(char* text) {
    // Null is how a C function says it has no answer; as nullopt it compares equal to an absent
    // answer of the door.
    if (text == nullptr) return std::nullopt;
    std::string copy(text);
    tolvane_string_free(text);
    return copy;
}

// Brings a door's record into the form the C interface answers in: write turns it into a JSON
// value, which is then serialized. An absent record stays absent, so one comparison with taken
// covers both the content and the absence. As the texts are compared, the order and spelling of
// the fields must agree too.
template <typename Record, typename Writer>
std::optional<std::string> document(const std::optional<Record>& record, Writer&& write) {
    if (!record) return std::nullopt;
    return write(*record).to_json_string();
}

// Texts with what the two doors must read alike: NULs, broken UTF-8, white space and control characters.
const std::vector<std::string> kTexts = {
    "",
    "192.168.1.20",
    " 10.0.0.7:9000 ",
    "[fe80::1%en0]:80",
    "studio\r\nX-Evil",
    "123456",
    "123456\0"
    "7"s,
    "12345\xFF",
    "caf\xE9",
    "\0tail"s,
    "C:\\Games\\RDR2\\RDR2.exe -x",
    "C:\\Games\\RDR2\\RDR2.exe\0.bak"s,
    "{\"error\":\"Steam\\u0000 busy\"}",
};

TEST(BridgeAgreesWithCInterface, TextsAndAnswers) {
    for (const std::string& text : kTexts) {
        // The door gets the whole string, the C function one that ends at the first NUL: of
        // "123456\0" followed by "7" it sees 123456, while the door is handed all eight bytes. The
        // answers can agree only if the door cuts at the same place.
        const char* c = text.c_str();
        const std::string shown = ::testing::PrintToString(text);
        EXPECT_EQ(Bridge::sanitizeHeader(text), taken(tolvane_sanitize_header(c))) << shown;
        EXPECT_EQ(Bridge::httpHostHeader(text, 8080), taken(tolvane_http_host_header(c, 8080))) << shown;
        EXPECT_EQ(document(Bridge::parseEndpoint(text, "studio.local", 8765),
                           [](const Bridge::ParsedEndpoint& e) { return e.toJson(); }),
                  taken(tolvane_parse_endpoint_json(c, "studio.local", 8765)))
            << shown;
        EXPECT_EQ(
            document(Bridge::parseEndpoint("", text, 8765), [](const Bridge::ParsedEndpoint& e) { return e.toJson(); }),
            taken(tolvane_parse_endpoint_json("", c, 8765)))
            << shown;
        EXPECT_EQ(Bridge::isValidToken(text), tolvane_token_is_valid(c)) << shown;
        EXPECT_EQ(Bridge::tokenMatches(text, "123456"), tolvane_token_matches(c, "123456")) << shown;
        EXPECT_EQ(Bridge::isPrivateHost(text), tolvane_is_private_host(c)) << shown;
        EXPECT_EQ(Bridge::isLANIPv4(text), tolvane_is_lan_ipv4(c)) << shown;
        EXPECT_EQ(Bridge::processMatches(text, "rdr2.exe"), tolvane_process_matches(c, "rdr2.exe")) << shown;
        EXPECT_EQ(Bridge::processMatches("C:\\Games\\RDR2.exe", text),
                  tolvane_process_matches("C:\\Games\\RDR2.exe", c))
            << shown;
        EXPECT_EQ(Bridge::translateWinePath(text, "/home/u/.cxoffice/Steam"),
                  taken(tolvane_translate_wine_path(c, "/home/u/.cxoffice/Steam")))
            << shown;
        // The statuses take different ways to a message: none for 200, the attempts left for 401,
        // a fixed text for 429, and for 500 the body's error or the fallback.
        for (const std::int32_t status : {200, 401, 429, 500}) {
            // The body travels with its size, so a NUL inside it reaches the C function; the
            // fallback is a C string and ends there.
            EXPECT_EQ(Bridge::actionErrorMessage(status, bytesOf(text), text),
                      taken(tolvane_action_error_message(status, reinterpret_cast<const std::uint8_t*>(text.data()),
                                                         text.size(), c)))
                << status << " " << shown;
        }
        // With a finished header block in front, the bytes of the text are body and must not
        // disturb the answer. The string is named because bytesOf points into it.
        const std::string request = "GET / HTTP/1.1\r\n\r\n" + text;
        const auto framed = bytesOf(request);
        EXPECT_EQ(Bridge::hasCompleteHeaders(bytesOf(text)),
                  tolvane_bridge_has_complete_headers(bytesOf(text).data(), text.size()))
            << shown;
        EXPECT_EQ(Bridge::hasCompleteHeaders(framed), tolvane_bridge_has_complete_headers(framed.data(), framed.size()))
            << shown;
    }
    EXPECT_EQ(Bridge::coreVersion(), taken(tolvane_core_version()));
}

TEST(BridgeAgreesWithCInterface, SteamFilesTelemetryAndOfflineRules) {
    std::string frames;
    for (int i = 0; i < 120; ++i) frames += "metal-HUD: 0,0,0," + text::formatInteger(10 + i % 7) + ".0,x\n";
    // Every text goes through every reader in the loop, so each reader also meets files made for
    // another one.
    const std::vector<std::string> texts = {
        "",
        "\"users\"\n{\n\"76561197960287930\"\n{\n\"AccountName\" \"gabe\"\n\"PersonaName\" \"Gabe\"\n}\n}\n",
        "\"AppState\"\n{\n\"appid\" \"10\"\n\"name\" \"Game\"\n\"StateFlags\" \"6\"\n}\n",
        "\"AppState\"\n{\n\"appid\" \"10\"\n\0\"name\" \"Game\"\n}\n"s,
        "\"s\"\n{\n\"apps\"\n{\n\"10\"\n{\n\"CloudEnabled\" \"0\"\n}\n}\n}\n",
        "\"s\"\n{\n\"apps\"\n{\n\"10\"\n{\n\"CloudEnabled\" \"0\xFF\"\n}\n}\n}\n",
        frames,
        frames + "\xFF",
        frames.substr(0, 200) + "\0"s + frames,
    };
    // The same instant the C function gets as plain seconds; the two must be changed together.
    const model::Timestamp recordedAt = model::fromUnixSeconds(1781000000);
    for (const std::string& text : texts) {
        const char* c = text.c_str();
        // The telemetry text is 2880 bytes long, so a failure names just the first 40.
        const std::string shown = ::testing::PrintToString(text.substr(0, 40));

        const auto accounts = Bridge::parseLoginUsers(text);
        // Built by hand because the answer is a list: an empty list becomes "[]" and no list stays
        // absent, and the C side must draw the same line.
        std::optional<std::string> accountsDocument;
        if (accounts) {
            json::JsonValue array = json::JsonValue::array();
            for (const Bridge::SteamAccount& account : *accounts) array.push(steam::toJson(account));
            accountsDocument = array.to_json_string();
        }
        EXPECT_EQ(accountsDocument, taken(tolvane_parse_login_users_json(c))) << shown;

        EXPECT_EQ(
            document(Bridge::parseSteamManifest(text), [](const Bridge::SteamManifest& m) { return steam::toJson(m); }),
            taken(tolvane_parse_steam_manifest_json(c)))
            << shown;

        const std::optional<bool> cloud = Bridge::cloudSyncEnabled(text, 10);
        // The C function folds the optional into one integer: 1 for on, 0 for off, -1 when the
        // text does not say.
        EXPECT_EQ(cloud ? (*cloud ? 1 : 0) : -1, tolvane_cloud_sync_enabled(c, 10)) << shown;

        EXPECT_EQ(document(Bridge::parseTelemetry(text, recordedAt),
                           [](const Bridge::TelemetrySummary& s) { return telemetry::toJson(s); }),
                  taken(tolvane_parse_telemetry_json(c, 1781000000)))
            << shown;
    }

    const std::vector<std::vector<std::string>> categoryLists = {
        {}, {"Single-player"}, {"Single-player", "Online Co-op"}, {"MMO"}, {"single player\0"s}};
    for (const std::uint32_t appID : {10u, 1174180u}) {
        for (const auto& categories : categoryLists) {
            json::JsonValue array = json::JsonValue::array();
            for (const std::string& category : categories) array.push(category);
            // The C side takes the categories as JSON, where a NUL is written as an escape, so
            // "single player\0" arrives whole instead of being cut. The temporary string lives
            // until the end of the whole expression, long enough for the call.
            EXPECT_EQ(document(Bridge::offlineClassify(appID, categories),
                               [](const Bridge::OfflineClassification& o) { return offline::toJson(o); }),
                      taken(tolvane_offline_classify_json(appID, array.to_json_string().c_str())))
                << appID << " " << ::testing::PrintToString(categories);
        }
    }
}

TEST(BridgeAgreesWithCInterface, EditsAgreeOnWholeTextsOnly) {
    model::GameProfile profile;
    // These four values are repeated as literals in the C calls below, so a change here must be
    // made there too.
    profile.refreshRateHz = 120;
    profile.resolution = "1920x1080";
    profile.upscaleMode = "FSR 2 Balanced";
    profile.qualityTier = "Medium";
    const auto patchDocument = [](const auto& output) { return output.to_json(); };

    struct Case {
        const char* name;
        std::string text;
        std::string lostByTheCInterface;  // empty for a text both doors read whole
    };
    // One text serves every editor: the plain one holds the sections of all three INI formats and
    // an XML element. The third field is a piece of the file that the C interface's answer must
    // lack, and being empty or not it selects the branch in the loop.
    const std::vector<Case> cases = {
        {"Empty", "", ""},
        {"Plain", "[Display]\n[/Script/Engine.GameUserSettings]\n[Render]\n<root><vSync value=\"true\" /></root>\n",
         ""},
        {"TwoByteOrderMarks", "\xEF\xBB\xBF\xEF\xBB\xBF[Display]\nKeep=1\n", ""},
        {"NotUtf8", "[Display]\nName=caf\xE9\n", "Name=caf"},
        {"Nul", "[Display]\nKeep=1\n\0[Render]\nKeep=2\n"s, "Keep=2"},
    };
    for (const Case& c : cases) {
        const char* text = c.text.c_str();
        const auto unreal =
            taken(tolvane_patch_unreal_ini_json(text, "1920x1080", "FSR 2 Balanced", "Medium", 120, 16));
        const auto creation = taken(tolvane_patch_creation_ini_json(text, "1920x1080"));
        const auto reEngine = taken(tolvane_patch_re_engine_ini_json(text, "1920x1080", 120));
        const auto xml = taken(tolvane_patch_rdr2_xml_json(text, "1920x1080", "FSR 2 Balanced", "Medium", 1512, 982));
        const auto bottle = taken(tolvane_patch_bottle_config(text, true, true, false));
        const auto hud = taken(tolvane_read_bottle_hud_json(text));
        const auto facadeHUD = Bridge::readBottleHUDState(c.text);

        if (c.lostByTheCInterface.empty()) {
            EXPECT_EQ(document(Bridge::patchUnrealINI(c.text, profile, 16), patchDocument), unreal) << c.name;
            EXPECT_EQ(document(Bridge::patchCreationINI(c.text, profile), patchDocument), creation) << c.name;
            EXPECT_EQ(document(Bridge::patchREEngineINI(c.text, profile), patchDocument), reEngine) << c.name;
            EXPECT_EQ(
                document(Bridge::patchRDR2XML(c.text, profile, Bridge::ScreenDimensions{1512, 982}), patchDocument),
                xml)
                << c.name;
            EXPECT_EQ(Bridge::patchBottleConfig(c.text, true, true, false), bottle) << c.name;
            EXPECT_EQ(document(facadeHUD, patchDocument), hud) << c.name;
            continue;
        }
        // The C interface edits what it could read (the part before a NUL, or an empty text in place of one
        // that is not UTF-8) and so answers with a text that lacks the rest of the file; the door answers
        // absent, and the bottle edit hands the text back unchanged.
        const bool cut = c.text.find('\0') != std::string::npos;
        // The C interface's Unreal edit still answers for the part before a NUL, but gives null
        // for the text that is not UTF-8.
        EXPECT_EQ(unreal.has_value(), cut) << c.name;
        if (unreal) {
            EXPECT_EQ(unreal->find(c.lostByTheCInterface), std::string::npos) << c.name;
        }
        EXPECT_EQ(Bridge::patchUnrealINI(c.text, profile, 16), std::nullopt) << c.name;
        EXPECT_EQ(Bridge::patchCreationINI(c.text, profile), std::nullopt) << c.name;
        EXPECT_EQ(Bridge::patchREEngineINI(c.text, profile), std::nullopt) << c.name;
        EXPECT_EQ(Bridge::patchRDR2XML(c.text, profile, std::nullopt), std::nullopt) << c.name;
        // The next line dereferences the result; unlike the Unreal edit, the bottle edit answers
        // for both lossy texts.
        ASSERT_TRUE(bottle) << c.name;
        EXPECT_EQ(bottle->find(c.lostByTheCInterface), std::string::npos) << c.name;
        // This edit returns a plain string and has no absent answer, so a refusal shows as the
        // input, byte for byte.
        EXPECT_EQ(Bridge::patchBottleConfig(c.text, true, true, false), c.text) << c.name;
        // Reading the HUD state loses nothing: before a NUL the two doors agree; a text that is not UTF-8 is
        // no state at all rather than the state of an empty file.
        if (cut) {
            EXPECT_EQ(document(facadeHUD, patchDocument), hud) << c.name;
        } else {
            EXPECT_EQ(facadeHUD, std::nullopt) << c.name;
        }
    }
}

}  // namespace
}  // namespace tolvane::app
