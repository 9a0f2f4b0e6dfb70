// The session functions over cores the built-in demos cannot stand in for: one with audio, one that cannot
// save.
#include <gtest/gtest.h>

#include <limits>
#include <utility>
#include <vector>

#include "emu/capi/ZentarisSession.h"
#include "emu/capi/zentaris.h"
#include "emu/core/SessionInfo.h"

namespace zentaris {
namespace {

// Each step queues 300 samples with rising values, so a sample's value tells which step produced
// it. Saving and loading fail on purpose, and loadCalls shows whether a load got as far as the
// core.
class ScriptedCore : public ConsoleCore {
public:
    std::string core_id() const override { return "scripted\n\"core\""; }
    formats::ConsoleSystem system() const override { return formats::ConsoleSystem::Unknown; }
    // The literal has nine characters, so length 10 also takes in its terminating null. The title
    // then holds a tab, a control character and a zero byte, which the JSON test expects back as
    // escapes.
    std::string title() const override { return std::string("tab\there\x01", 10); }
    double target_fps() const override { return fps; }
    void reset() override {}
    void set_input(std::uint32_t, PadInput) override {}
    void step_frame() override {
        for (int i = 0; i < 300; ++i) queued.push_back(static_cast<std::int16_t>(next++));
    }
    const Framebuffer& framebuffer() const override { return frame; }
    // Hands over the whole queue and leaves it empty, so no sample is delivered twice.
    std::vector<std::int16_t> drain_audio_samples() override { return std::exchange(queued, {}); }
    Outcome<std::vector<std::uint8_t>> save_state() override {
        return Outcome<std::vector<std::uint8_t>>::failure("no");
    }
    FailureText load_state(std::span<const std::uint8_t>) override {
        ++loadCalls;
        return "no";
    }
    std::uint64_t frame_count() const override { return 0; }

    double fps = 59.7275;
    int loadCalls = 0;
    int next = 0;
    std::vector<std::int16_t> queued;
    Framebuffer frame{2, 2};
};

// The session's unique_ptr owns the core; the raw pointer only lets a test look inside and is
// valid until the session is closed. core must stay declared before session, because members are
// initialized in declaration order and session is built from core.
struct ScriptedSession {
    ScriptedSession() : core(new ScriptedCore), session(new ZentarisSession{std::unique_ptr<ConsoleCore>(core)}) {}
    ~ScriptedSession() { zentaris_session_close(session); }
    ScriptedCore* core;
    ZentarisSession* session;
};

TEST(SessionApi, DrainAudioCopiesWhatFitsAndDiscardsTheRest) {
    ScriptedSession s;
    zentaris_session_step_frame(s.session);
    std::vector<std::int16_t> samples(100, -1);
    EXPECT_EQ(zentaris_session_drain_audio(s.session, samples.data(), 0), 0u);
    EXPECT_EQ(s.core->queued.size(), 300u) << "capacity 0 drains nothing";
    // Copies values 0 to 99; 100 to 299 are taken from the core too and dropped, so the next call
    // finds nothing.
    EXPECT_EQ(zentaris_session_drain_audio(s.session, samples.data(), 100), 100u);
    EXPECT_EQ(samples[99], 99);
    EXPECT_EQ(zentaris_session_drain_audio(s.session, samples.data(), 100), 0u) << "the other 200 were discarded";
    zentaris_session_step_frame(s.session);
    EXPECT_EQ(zentaris_session_drain_audio(s.session, samples.data(), 100), 100u);
    EXPECT_EQ(samples[0], 300) << "only samples queued after the first call";
}

TEST(SessionApi, FailingSaveLeavesTheLengthAndEmptyLoadSkipsTheCore) {
    ScriptedSession s;
    // An arbitrary marker that shows the failed save never wrote to length.
    std::size_t length = 1234;
    EXPECT_EQ(zentaris_session_save_state(s.session, &length), nullptr);
    EXPECT_EQ(length, 1234u);
    const std::uint8_t byte = 0;
    // Both loads return false, so only the call counter tells a rejected empty buffer from a
    // refusal by the core.
    EXPECT_FALSE(zentaris_session_load_state(s.session, &byte, 0));
    EXPECT_EQ(s.core->loadCalls, 0);
    EXPECT_FALSE(zentaris_session_load_state(s.session, &byte, 1));
    EXPECT_EQ(s.core->loadCalls, 1);
}

TEST(SessionApi, InfoDocumentEscapesTextsAndFormatsFps) {
    ScriptedSession s;
    char* document = zentaris_session_info_json(s.session);
    EXPECT_STREQ(document,
                 "{\"core_id\":\"scripted\\n\\\"core\\\"\",\"system_id\":\"unknown\","
                 "\"system_name\":\"Unknown Console Format\",\"title\":\"tab\\there\\u0001\\u0000\",\"width\":2,"
                 "\"height\":2,\"fps\":59.7275,\"frames\":0}");
    // The returned string belongs to the caller and has to be released through the API.
    zentaris_free_string(document);
}

TEST(SessionInfo, FpsHasExactlyFourDecimals) {
    EXPECT_EQ(format_fixed4(60.0), "60.0000");
    EXPECT_EQ(format_fixed4(59.7275), "59.7275");
    EXPECT_EQ(format_fixed4(60.0988), "60.0988");
    // The fifth decimal is 5, followed by more digits, so this rounds up; cutting off would give
    // 59.9400.
    EXPECT_EQ(format_fixed4(59.94005994), "59.9401");
    // JSON has no way to write NaN as a number, so it comes out as zero.
    EXPECT_EQ(format_fixed4(std::numeric_limits<double>::quiet_NaN()), "0.0000");
}

}  // namespace
}  // namespace zentaris
