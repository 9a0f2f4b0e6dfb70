/*
 * Checks the records around a launch: UUIDs, graphics settings, engine profiles, requests and run
 * handles, along with the date forms they use. The records nest, with a request holding a target
 * and a profile and the profile holding one engine's configuration, so a fault deep inside must
 * fail the outermost decode. Dates are read and written in a form chosen by the caller, and the
 * same form has to be used in both directions.
 */
#include <gtest/gtest.h>

#include "core/model/EngineProfile.h"
#include "core/model/JsonDecoding.h"
#include "core/model/LaunchRequest.h"
#include "core/model/RunHandle.h"
#include "core/model/Uuid.h"
#include "tests/core/model/ParsedJson.h"

namespace tolvane::model {
namespace {

// Written in the upper-case form that text() produces, so encoded ids can be compared with it
// directly.
const Uuid kProfileID = *Uuid::parse("0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D");

EngineProfile wineProfile() {
    return EngineProfile{kProfileID, "Default",
                         WineProfileConfig{"/bottles/Steam", {GraphicsBackendID::recommended, {}}}};
}

TEST(Uuid, WritesUpperCaseAndReadsEitherCase) {
    const auto lower = Uuid::parse("0a1b2c3d-4e5f-4a6b-8c7d-9e0f1a2b3c4d");
    ASSERT_TRUE(lower);
    EXPECT_EQ(lower->text(), "0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D");
    EXPECT_EQ(*lower, kProfileID);
    // In turn: empty, no hyphens, G as a non-hex digit, an underscore in place of a hyphen, one
    // digit too many.
    for (std::string_view bad : {"", "0A1B2C3D4E5F4A6B8C7D9E0F1A2B3C4D", "0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4G",
                                 "0A1B2C3D-4E5F-4A6B-8C7D_9E0F1A2B3C4D", "0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4DD"}) {
        EXPECT_FALSE(Uuid::parse(bad)) << bad;
    }
    const Uuid random = Uuid::random();
    EXPECT_NE(random, Uuid::random());
    // Position 14 opens the third group, after 8 + 1 + 4 + 1 characters, and holds the version
    // digit, which is 4 for random UUIDs.
    EXPECT_EQ(random.text()[14], '4');
    EXPECT_EQ(Uuid::parse(random.text()), random);
}

TEST(GraphicsSettings, AbsentOrNullVirtualDesktopIsOmitted) {
    const GraphicsSettings plain{GraphicsBackendID::dxmt, std::nullopt};
    EXPECT_EQ(plain.toJson().to_json_string(), R"({"backend":"dxmt"})");
    // Reading accepts null as well as absence, though writing leaves the member out.
    EXPECT_EQ(GraphicsSettings::fromJson(parse(R"({"backend":"dxmt","virtualDesktop":null})")), plain);
    const GraphicsSettings desktop{GraphicsBackendID::dxvk, "1920x1080"};
    EXPECT_EQ(GraphicsSettings::fromJson(desktop.toJson()), desktop);
}

TEST(EngineProfileConfig, TaggedWithTheEngineName) {
    EXPECT_EQ(engineProfileConfigToJson(WineProfileConfig{"P", {GraphicsBackendID::recommended, {}}}).to_json_string(),
              R"({"wine":{"_0":{"bottlePath":"P","graphics":{"backend":"recommended"}}}})");
    const VMProfileConfig vm{"/disk.img", 4, 8192, 1024, {GraphicsBackendID::venus, {}}};
    EXPECT_EQ(engineProfileConfigToJson(vm).to_json_string(),
              R"({"vm":{"_0":{"diskImagePath":"/disk.img","cpuCount":4,"memoryMiB":8192,"gpuBudgetMiB":1024,)"
              R"("graphics":{"backend":"venus"}}}})");
    EXPECT_EQ(engineProfileConfigFromJson(engineProfileConfigToJson(vm)), EngineProfileConfig(vm));
    EXPECT_EQ(engineOf(vm), EngineID::vm);
    // Caught by hand because the message is checked as well as the type.
    try {
        engineProfileConfigFromJson(parse(R"({"wine":{"_0":{}},"vm":{"_0":{}}})"));
        ADD_FAILURE() << "two cases decoded";
    } catch (const DecodeError& error) {
        EXPECT_STREQ(error.what(), "Invalid number of keys found, expected one.");
    }
}

TEST(LaunchRequest, EnvironmentOrderPlaysNoPartAndTheDocumentRoundTrips) {
    LaunchRequest first{kProfileID, EngineTarget::steamApp(440), wineProfile(), {}};
    // The same two variables go in as B, A here and as A, B below, and the requests must still
    // compare equal.
    first.environment["B"] = "2";
    first.environment["A"] = "1";
    LaunchRequest second = first;
    second.environment.clear();
    second.environment["A"] = "1";
    second.environment["B"] = "2";
    EXPECT_EQ(first, second);

    const json::JsonValue document = first.toJson();
    EXPECT_EQ(document.get("id")->as_str(), "0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D");
    EXPECT_EQ(LaunchRequest::fromJson(document), first);
    // The id and target are valid here, so it is the empty profile that makes the whole request
    // fail.
    EXPECT_THROW(LaunchRequest::fromJson(parse(R"({"id":"0A1B2C3D-4E5F-4A6B-8C7D-9E0F1A2B3C4D",)"
                                               R"("target":{"steamApp":{"appID":1}},"profile":{},"environment":{}})")),
                 DecodeError);
    json::JsonValue numericVariable = document;
    std::string text = document.to_json_string();
    // Strips the quotes from the value of B: environment values must be strings, and a number is
    // not converted.
    text.replace(text.find("\"2\""), 3, "2");
    EXPECT_THROW(LaunchRequest::fromJson(parse(text)), DecodeError);
}

TEST(RunHandle, KeepsIdentitiesExactlyInEveryDateForm) {
    // Whole seconds matter: the ISO 8601 form writes no fraction, and the handle must come back
    // equal.
    const RunHandle handle{Uuid::random(), EngineID::wine, kProfileID, fromUnixSeconds(1765855680.0)};
    for (DateForm form : {DateForm::iso8601, DateForm::secondsSinceReferenceDate, DateForm::secondsSince1970}) {
        const json::JsonValue document = handle.toJson(form);
        EXPECT_EQ(document.get("profileID")->as_str(), kProfileID.text());
        EXPECT_EQ(RunHandle::fromJson(document, form), handle);
    }
    EXPECT_EQ(handle.toJson(DateForm::iso8601).get("startedAt")->as_str(), "2025-12-16T03:28:00Z");
    // The reference date is 2001-01-01 UTC, 978307200 s after the start of 1970: 1765855680 -
    // 978307200 = 787548480.
    EXPECT_EQ(handle.toJson(DateForm::secondsSinceReferenceDate).get("startedAt")->as_number(), 787548480.0);
    EXPECT_THROW(RunHandle::fromJson(parse(R"({"id":"x","engine":"wine","profileID":"y","startedAt":0})"),
                                     DateForm::secondsSince1970),
                 DecodeError);
}

TEST(DateForm, ReadsIso8601WithFractionsAndOffsets) {
    EXPECT_EQ(parseIso8601("2025-12-16T03:28:00Z"), fromUnixSeconds(1765855680.0));
    // 05:28:00.5 at +02:00 is 03:28:00.5 UTC, half a second after the time above.
    EXPECT_EQ(parseIso8601("2025-12-16T05:28:00.5+02:00"), fromUnixSeconds(1765855680.5));
    // In turn: no time, month 13, 30 February, no zone, trailing text, a decimal point with no
    // digits.
    for (std::string_view bad : {"2025-12-16", "2025-13-01T00:00:00Z", "2025-02-30T00:00:00Z", "2025-12-16T03:28:00",
                                 "2025-12-16T03:28:00Zjunk", "2025-12-16T03:28:00.Z"}) {
        EXPECT_FALSE(parseIso8601(bad)) << bad;
    }
    // A number too large for a date must throw and not overflow in the conversion.
    EXPECT_THROW(dateFromJson(json::JsonValue(1e300), DateForm::secondsSince1970), DecodeError);
}

}  // namespace
}  // namespace tolvane::model
