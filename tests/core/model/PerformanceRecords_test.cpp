/*
 * Tests the JSON of benchmark reports and game profiles. A report has two forms that differ on
 * missing GPU results: the application form leaves the members out and takes a date form, while
 * the library form writes null and fixes the time as Unix seconds. The tests start from one full
 * sample and clear or drop members from it.
 */
#include <gtest/gtest.h>

#include "core/model/BenchmarkReport.h"
#include "core/model/GameProfile.h"
#include "core/model/JsonDecoding.h"
#include "tests/core/model/ParsedJson.h"

namespace tolvane::model {
namespace {

// Both optional GPU members are filled in. The memory size, 2^34 bytes, does not fit in 32 bits,
// and the .25 in the timestamp shows which date forms keep fractions.
BenchmarkReport sampleReport() {
    return BenchmarkReport{1.2e6,
                           1.25,
                           60.5,
                           44.7,
                           std::vector<double>{53.7, 48.8, 44.7, 41.3},
                           0.5,
                           fromUnixSeconds(1765855680.25),
                           "Mac14,6",
                           10,
                           17179869184ULL};
}

TEST(BenchmarkReport, ApplicationFormOmitsAbsentGpuMembers) {
    BenchmarkReport report = sampleReport();
    EXPECT_EQ(BenchmarkReport::fromJson(report.toJson(DateForm::secondsSince1970), DateForm::secondsSince1970), report);
    report.gpuGFLOPs.reset();
    report.gpuSamples.reset();
    // The ISO 8601 form drops the quarter second, so the report read back is checked by member and
    // not compared whole.
    const json::JsonValue document = report.toJson(DateForm::iso8601);
    EXPECT_EQ(document.get("gpuGFLOPs"), nullptr);
    EXPECT_EQ(document.get("gpuSamples"), nullptr);
    EXPECT_EQ(document.get("timestamp")->as_str(), "2025-12-16T03:28:00Z");
    const BenchmarkReport back = BenchmarkReport::fromJson(document, DateForm::iso8601);
    EXPECT_FALSE(back.gpuGFLOPs);
    EXPECT_FALSE(back.gpuSamples);
}

TEST(BenchmarkReport, EveryOtherMemberIsRequired) {
    const json::JsonValue document = sampleReport().toJson(DateForm::secondsSinceReferenceDate);
    // Rebuilds the document once per member with that member left out, so a member added to the
    // report later is covered without a change here.
    for (const json::JsonMember& dropped : *document.as_object()) {
        json::JsonValue partial = json::JsonValue::object();
        for (const json::JsonMember& member : *document.as_object()) {
            if (member.key != dropped.key) partial.add(member.key, member.value);
        }
        const bool optional = dropped.key == "gpuGFLOPs" || dropped.key == "gpuSamples";
        // decodeOrAbsent gives no value when decoding fails, so a value must be present exactly
        // when the dropped member is optional.
        EXPECT_EQ(decodeOrAbsent(partial,
                                 [](const json::JsonValue& v) {
                                     return BenchmarkReport::fromJson(v, DateForm::secondsSinceReferenceDate);
                                 })
                      .has_value(),
                  optional)
            << dropped.key;
    }
}

TEST(BenchmarkReport, LibraryDocumentHasTenMembersInOrderWithNulls) {
    BenchmarkReport report = sampleReport();
    report.gpuGFLOPs.reset();
    report.gpuSamples.reset();
    // Whole numbers are written without exponent or fraction, so the 1.2e6 score appears as
    // 1200000.
    EXPECT_EQ(report.toLibraryJson().to_json_string(),
              R"({"cpuIntegerScore":1200000,"cpuFloatGFLOPs":1.25,"memoryGBps":60.5,"gpuGFLOPs":null,)"
              R"("gpuSamples":null,"psi":0.5,"timestampUnix":1765855680.25,"machineModel":"Mac14,6",)"
              R"("coreCount":10,"memoryBytes":17179869184})");
}

TEST(GameProfile, SevenMembersInFieldOrderAllRequired) {
    const GameProfile profile{8, 8192, 120, "2560x1440", "FSR 2 Quality", "High", {"a", "b"}};
    const std::string text = profile.toJson().to_json_string();
    EXPECT_EQ(text, R"({"virtualCPUs":8,"guestMemoryMiB":8192,"refreshRateHz":120,"resolution":"2560x1440",)"
                    R"("upscaleMode":"FSR 2 Quality","qualityTier":"High","notes":["a","b"]})");
    EXPECT_EQ(GameProfile::fromJson(parse(text)), profile);
    // Six members are present and just notes is missing; it is not taken as an empty list.
    EXPECT_THROW(GameProfile::fromJson(parse(R"({"virtualCPUs":8,"guestMemoryMiB":8192,"refreshRateHz":120,)"
                                             R"("resolution":"r","upscaleMode":"u","qualityTier":"q"})")),
                 DecodeError);
}

}  // namespace
}  // namespace tolvane::model
