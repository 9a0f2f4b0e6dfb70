/*
 * Pins the JSON text of the run model's values and checks how malformed input is refused. Values
 * with a fixed form pass through expectRoundTrip, which encodes one, compares the exact text, then
 * decodes that text and compares the value. The other tests go one way: they decode texts that
 * must be refused or tolerated, or look at equality and error descriptions.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "core/model/EngineError.h"
#include "core/model/EngineEvent.h"
#include "core/model/JsonDecoding.h"
#include "core/model/PreparationProgress.h"
#include "core/model/RunPhase.h"
#include "core/model/StopMode.h"
#include "tests/core/model/ParsedJson.h"

namespace tolvane::model {
namespace {

// Compares text exactly, so a changed key order, an added space or a different number form fails.
// Record needs toJson, a static fromJson and operator==. The JSON is printed only when the
// decoding half fails.
template <typename Record>
void expectRoundTrip(const Record& value, std::string_view json) {
    EXPECT_EQ(value.toJson().to_json_string(), json);
    EXPECT_EQ(Record::fromJson(parse(json)), value) << json;
}

TEST(RunEvents, DocumentedJsonForms) {
    expectRoundTrip(StopMode{StopMode::Graceful{10}}, R"({"graceful":{"timeoutSeconds":10}})");
    expectRoundTrip(StopMode{StopMode::Force{}}, R"({"force":{}})");
    expectRoundTrip(TerminationReason{TerminationReason::Exited{0}}, R"({"exited":{"code":0}})");
    expectRoundTrip(TerminationReason{TerminationReason::Crashed{11}}, R"({"crashed":{"signal":11}})");
    expectRoundTrip(TerminationReason{TerminationReason::GracefulStop{}}, R"({"gracefulStop":{}})");
    expectRoundTrip(TerminationReason{TerminationReason::WorkerDisconnected{}}, R"({"workerDisconnected":{}})");
    expectRoundTrip(RunPhase{RunPhase::Preparing{"checking"}}, R"({"preparing":{"message":"checking"}})");
    expectRoundTrip(RunPhase{RunPhase::Booting{0.5}}, R"({"booting":{"fraction":0.5}})");
    // An unnamed payload sits under the key "_0", while named ones such as message or fraction use
    // their names.
    expectRoundTrip(RunPhase{RunPhase::Terminated{{TerminationReason::ForceKilled{}}}},
                    R"({"terminated":{"_0":{"forceKilled":{}}}})");
    expectRoundTrip(EngineEvent{EngineEvent::PhaseChanged{{RunPhase::Running{}}}},
                    R"({"phaseChanged":{"_0":{"running":{}}}})");
    expectRoundTrip(EngineEvent{EngineEvent::Log{LogChannel::stderr_, {"a", "b"}}},
                    R"({"log":{"channel":"stderr","lines":["a","b"]}})");
    expectRoundTrip(EngineEvent{EngineEvent::Log{LogChannel::stdout_, {}}},
                    R"({"log":{"channel":"stdout","lines":[]}})");
    expectRoundTrip(EngineEvent{EngineEvent::OutputClosed{}}, R"({"outputClosed":{}})");
    expectRoundTrip(EngineError::launchFailed("no bottle"), R"({"launchFailed":{"_0":"no bottle"}})");
    // In upper case because that is the form toJson writes; the lower-case input in the
    // Descriptions test also prints in upper case.
    const Uuid handle = *Uuid::parse("00000000-0000-4000-8000-00000000ABCD");
    expectRoundTrip(EngineError::unknownHandle(handle),
                    R"({"unknownHandle":{"_0":"00000000-0000-4000-8000-00000000ABCD"}})");
}

TEST(RunEvents, TaggedVariantDecodingRules) {
    // A key the payload does not know is ignored, whereas graceful without its timeoutSeconds
    // fails with keyNotFound.
    EXPECT_EQ(StopMode::fromJson(parse(R"({"force":{"extra":1}})")), StopMode{StopMode::Force{}});
    try {
        StopMode::fromJson(parse(R"({"graceful":{}})"));
        ADD_FAILURE();
    } catch (const DecodeError& error) {
        EXPECT_EQ(error.kind(), DecodeError::Kind::keyNotFound);
    }
    // No tag, two tags and one unknown tag. All three give the same message, so {"kill":{}} fails
    // as if it held no key at all.
    for (std::string_view text : {"{}", R"({"graceful":{"timeoutSeconds":1},"force":{}})", R"({"kill":{}})"}) {
        try {
            StopMode::fromJson(parse(text));
            ADD_FAILURE() << text;
        } catch (const DecodeError& error) {
            EXPECT_EQ(error.kind(), DecodeError::Kind::typeMismatch);
            EXPECT_STREQ(error.what(), "Invalid number of keys found, expected one.");
        }
    }
    // 2147483648 is one more than a signed 32-bit integer can hold; it must be refused, not
    // wrapped to a negative code.
    EXPECT_THROW(TerminationReason::fromJson(parse(R"({"exited":{"code":2147483648}})")), DecodeError);
    EXPECT_THROW(EngineEvent::fromJson(parse(R"({"log":{"channel":"Stdout","lines":[]}})")), DecodeError);
}

TEST(RunEvents, LogChannelTextIsCaseSensitive) {
    EXPECT_EQ(logChannelFromText("guestConsole"), LogChannel::guestConsole);
    EXPECT_EQ(logChannelFromText("Stdout"), std::nullopt);
    EXPECT_EQ(textForm(LogChannel::stdout_), "stdout");
}

TEST(RunEvents, FloatingPayloadsCompareNumerically) {
    const RunPhase nan{RunPhase::Booting{std::nan("")}};
    // Comparing bits would make this NaN equal to itself and 0.0 different from -0.0, the reverse
    // of both expectations.
    EXPECT_FALSE(nan == nan);
    EXPECT_EQ((RunPhase{RunPhase::Booting{0.0}}), (RunPhase{RunPhase::Booting{-0.0}}));
}

TEST(PreparationProgress, FractionIsOptional) {
    expectRoundTrip(PreparationProgress{"copying", std::nullopt}, R"({"message":"copying"})");
    // 1.0 is written as 1 and must still decode as a floating value.
    expectRoundTrip(PreparationProgress{"done", 1.0}, R"({"message":"done","fraction":1})");
    // An explicit null reads like a missing fraction, but a missing message is an error.
    EXPECT_EQ(PreparationProgress::fromJson(parse(R"({"message":"m","fraction":null})")).fraction, std::nullopt);
    EXPECT_THROW(PreparationProgress::fromJson(parse(R"({"fraction":0.5})")), DecodeError);
}

TEST(EngineError, Descriptions) {
    EXPECT_EQ(EngineError::unavailable("").description(), "engine unavailable: ");
    EXPECT_EQ(EngineError::invalidProfile("vm").description(), "invalid profile: vm");
    EXPECT_EQ(EngineError::notImplementedInThisPhase("stop").description(), "not implemented yet: stop");
    EXPECT_STREQ(EngineError::launchFailed("x").what(), "launch failed: x");
    const Uuid handle = *Uuid::parse("abcdefab-0000-4000-8000-000000000001");
    EXPECT_EQ(EngineError::unknownHandle(handle).description(),
              "unknown run handle ABCDEFAB-0000-4000-8000-000000000001");
}

}  // namespace
}  // namespace tolvane::model
