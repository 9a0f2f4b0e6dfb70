/*
 * Writes a full session record to JSON, reads it back and expects an equal record, then damages
 * one member at a time and expects decoding to fail. Both tests start from the same sample record
 * and use the same date form in both directions.
 */
#include "core/telemetry/RunSessionRecord.h"

#include <gtest/gtest.h>

#include "core/json/JsonReader.h"
#include "core/model/JsonDecoding.h"

namespace tolvane::telemetry {
namespace {

// The buckets get counts 0, 300, 600 and 900 and percentages 0, 25, 50 and 75. They add up to 1800
// although frameCount is 1200, so the round trip also shows that reading does not compare these
// figures. The fraction .125 is exact in binary, which lets the date be compared for equality.
RunSessionRecord sampleRecord() {
    TelemetrySummary summary{58.2, 60, 41.5, 30.25, 12.5, 1.25, 1200, {}, {59.5, 61, 57.25}, 1718000000.125};
    for (std::size_t i = 0; i < 4; ++i) summary.buckets.push_back({std::string(kBucketLabels[i]), i * 300, i * 25.0});
    return {*model::Uuid::parse("0F8FAD5B-D9CB-469F-A165-70867728950E"),
            1174180,
            "Red Dead Redemption 2",
            "CrossOver",
            "2560x1440 \u00b7 FSR 2 Quality \u00b7 High",
            summary};
}

constexpr auto kStoreDates = model::DateForm::secondsSinceReferenceDate;

TEST(RunSessionRecordTest, WrittenAndReadBackIsEqual) {
    const RunSessionRecord record = sampleRecord();
    const json::JsonValue document = record.toJson(kStoreDates);
    const auto reread = json::try_parse_json(document.to_json_string());
    ASSERT_TRUE(reread);
    EXPECT_EQ(RunSessionRecord::fromJson(*reread, kStoreDates), record);

    ASSERT_EQ(document.as_object()->size(), 6u);
    EXPECT_EQ(document.get("id")->as_str(), "0F8FAD5B-D9CB-469F-A165-70867728950E");
    const json::JsonValue* summary = document.get("summary");
    ASSERT_TRUE(summary && summary->as_object());
    EXPECT_EQ(summary->as_object()->size(), 10u);
    // The store counts seconds from the reference date, 978307200 seconds after the Unix epoch, so
    // the number written is 739692800.125.
    EXPECT_EQ(summary->get("recordedAt")->as_number(), 1718000000.125 - 978307200.0);
    EXPECT_EQ(summary->get("buckets")->as_array()->at(3).as_object()->size(), 3u);
}

TEST(RunSessionRecordTest, AMissingOrMistypedMemberRejectsTheRecord) {
    const std::string text = sampleRecord().toJson(kStoreDates).to_json_string();
    const std::pair<std::string, std::string> breakages[] = {
        {"\"appID\":1174180", "\"appID\":\"1174180\""},
        {"\"appID\":1174180", "\"appID\":-1"},
        {"\"id\":\"0F8FAD5B-D9CB-469F-A165-70867728950E\"", "\"id\":\"not-a-uuid\""},
        {"\"frameCount\":1200", "\"frameCount\":1200.5"},
        {"\"gameName\":", "\"title\":"},
        {"\"recordedAt\":", "\"recordedAtUnix\":"},
        {"\"percentage\":0", "\"percentage\":null"},
    };
    for (const auto& [from, to] : breakages) {
        std::string broken = text;
        const auto at = broken.find(from);
        // A pattern that is no longer in the text would leave the record intact, so its absence
        // stops the test here.
        ASSERT_NE(at, std::string::npos) << from;
        broken.replace(at, from.size(), to);
        const auto reread = json::try_parse_json(broken);
        // The damaged text must still parse as JSON; otherwise the failure would not come from
        // decoding the record.
        ASSERT_TRUE(reread) << broken;
        EXPECT_THROW(RunSessionRecord::fromJson(*reread, kStoreDates), model::DecodeError) << to;
    }
}

}  // namespace
}  // namespace tolvane::telemetry
