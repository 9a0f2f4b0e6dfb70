/*
 * Runs a loaded core frame by frame and checks what passes between it and the host: pixels,
 * timing, sound, pad input, save states and reset. A test changes the fixture's settings, steps
 * the core and reads the result from the core's getters or the fixture's observations. Settings
 * can change between steps, because the fixture and the loaded core share one library. Sound is
 * the one result that reading removes from the core.
 */
#include <gtest/gtest.h>

#include <array>

#include "emu/libretro/CallbackState.h"
#include "emu/libretro/LibretroDynamicCore.h"
#include "tests/emu/libretro/LibretroTestSupport.h"

namespace zentaris::libretro {
namespace {

using formats::ConsoleSystem;
using testing::SoftwareFixture;

class LibretroSession : public testing::LibretroHostTest {
protected:
    // GoogleTest's ASSERT macros need a void function, so a failed load is recorded here and
    // returned as null. Callers must check the pointer before using it.
    std::unique_ptr<LibretroDynamicCore> load() {
        auto loaded = LibretroDynamicCore::load(fixture_.path(), ConsoleSystem::Nes, "Game", std::nullopt, {0});
        EXPECT_TRUE(loaded.ok()) << loaded.error();
        return loaded.ok() ? std::move(loaded.value()) : nullptr;
    }

    SoftwareFixture fixture_;
};

// Returns red, green, blue and alpha. The picture is packed row by row, four bytes a pixel: in a
// frame 3 wide, pixel (2, 1) starts at (1 * 3 + 2) * 4 = 20. Widening y first keeps the product in
// size_t.
std::array<std::uint8_t, 4> pixel_at(const Framebuffer& frame, std::uint32_t x, std::uint32_t y) {
    const std::size_t offset = (std::size_t{y} * frame.width() + x) * 4;
    const auto& p = frame.pixels();
    return {p[offset], p[offset + 1], p[offset + 2], p[offset + 3]};
}

TEST_F(LibretroSession, EachPixelFormatConvertsToRgba) {
    struct Case {
        const char* name;
        int format;
        std::uint32_t pixel;
        std::array<std::uint8_t, 4> rgba;
    };
    // Five-bit channels are stretched to the full range: in the mixed case 1 becomes 8, 16 becomes
    // 132 and 31 becomes 255, where a bare shift by three would give 128 and 248 for the last two.
    // Alpha comes out as 255 even when the source's unused bits are clear.
    const std::vector<Case> cases = {
        {"never set reads 0RGB1555 white", -1, 0x7FFF, {255, 255, 255, 255}},
        {"0RGB1555 top bit ignored", 0, 0x8000, {0, 0, 0, 255}},
        {"0RGB1555 mixed", 0, (1 << 10) | (16 << 5) | 31, {8, 132, 255, 255}},
        {"RGB565 red", 2, 0xF800, {255, 0, 0, 255}},
        {"RGB565 green", 2, 0x07E0, {0, 255, 0, 255}},
        {"RGB565 blue", 2, 0x001F, {0, 0, 255, 255}},
        {"XRGB8888 top byte ignored", 1, 0x12345678, {0x34, 0x56, 0x78, 255}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fixture_.settings().pixel_format = c.format;
        fixture_.settings().pixel = c.pixel;
        fixture_.settings().width = 3;
        fixture_.settings().height = 2;
        // The padding makes a row longer than its pixels, so the conversion has to advance by the
        // core's pitch. The last pixel of the second row, checked below, depends on that.
        fixture_.settings().pitch_padding = 6;
        auto core = load();
        ASSERT_TRUE(core);
        EXPECT_TRUE(core->step_frame_dirty());
        const Framebuffer& frame = core->framebuffer();
        ASSERT_EQ(frame.width(), 3u);
        ASSERT_EQ(frame.height(), 2u);
        ASSERT_EQ(frame.pixels().size(), 3u * 2u * 4u);
        EXPECT_EQ(pixel_at(frame, 0, 0), c.rgba);
        EXPECT_EQ(pixel_at(frame, 2, 1), c.rgba);
    }
}

TEST_F(LibretroSession, FramesWithoutAPictureKeepThePreviousOne) {
    auto core = load();
    ASSERT_TRUE(core);
    ASSERT_TRUE(core->step_frame_dirty());
    // This is a copy, not a reference, so later steps cannot change what the picture is compared
    // with.
    const auto first = core->framebuffer().pixels();

    fixture_.settings().frames_per_run = 0;
    EXPECT_FALSE(core->step_frame_dirty());
    fixture_.settings().null_frame = true;
    EXPECT_FALSE(core->step_frame_dirty());
    EXPECT_EQ(core->framebuffer().pixels(), first);
    // The count follows runs, not pictures: one with a picture and two without make 3.
    EXPECT_EQ(core->frame_count(), 3u);

    // Two frames in one run: the second one is the picture.
    fixture_.settings().null_frame = false;
    fixture_.settings().frames_per_run = 2;
    EXPECT_TRUE(core->step_frame_dirty());
    // The second frame differs from the configured 0x00102030 in its last byte, 0x31 instead of
    // 0x30, which tells the two apart.
    EXPECT_EQ(pixel_at(core->framebuffer(), 0, 0), (std::array<std::uint8_t, 4>{0x10, 0x20, 0x31, 255}));

    // A new size arrives with the frame.
    fixture_.settings().frames_per_run = 1;
    fixture_.settings().width = 256;
    fixture_.settings().height = 224;
    core->step_frame();
    EXPECT_EQ(core->framebuffer().width(), 256u);
    EXPECT_EQ(core->framebuffer().pixels().size(), 229376u);
}

TEST_F(LibretroSession, AnnouncedTimingIsTakenAfterTheFrame) {
    auto core = load();
    ASSERT_TRUE(core);
    fixture_.settings().announce_fps = 50.0;
    core->step_frame();
    EXPECT_EQ(core->target_fps(), 50.0);
    EXPECT_EQ(core->sample_rate(), 44100.0);
    fixture_.settings().announce_fps = 300.0;
    core->step_frame();
    // An announced rate out of range is ignored and the last good one stays. Falling back to 60,
    // as loading does, would fail here.
    EXPECT_EQ(core->target_fps(), 50.0);
}

TEST_F(LibretroSession, AudioIsDrainedWholeAndCappedAtTheQueueLimit) {
    auto core = load();
    ASSERT_TRUE(core);
    fixture_.settings().audio_frames_per_run = 800;
    core->step_frame();
    const auto one_frame = core->drain_audio_samples();
    // 800 stereo frames are 1,600 values, left and right counted separately. Draining hands them
    // over and empties the queue.
    ASSERT_EQ(one_frame.size(), 1600u);
    EXPECT_EQ(one_frame[0], 0);
    EXPECT_EQ(one_frame[1599], 1599);
    EXPECT_TRUE(core->drain_audio_samples().empty());

    // Never drained: the queue stops at 32,768 values and keeps the oldest.
    fixture_.settings().audio_frames_per_run = 10000;
    for (int i = 0; i < 4; ++i) core->step_frame();
    const auto capped = core->drain_audio_samples();
    ASSERT_EQ(capped.size(), kAudioQueueLimit);
    // A run now produces 20,000 values numbered from 0. The first run fits whole, so index 19,999
    // is its last value, and index 20,000 is the first value of the second run. Of that run 12,768
    // values fit before the queue is full.
    EXPECT_EQ(capped[19999], 19999);
    EXPECT_EQ(capped[20000], 0);

    // The limit must also hold when the core delivers one stereo frame per call: 40,000 values
    // arrive and 32,768 remain.
    fixture_.settings().audio_one_by_one = true;
    fixture_.settings().audio_frames_per_run = 20000;
    core->step_frame();
    EXPECT_EQ(core->drain_audio_samples().size(), kAudioQueueLimit);
}

TEST_F(LibretroSession, PadsReachTheCorePerPort) {
    auto core = load();
    ASSERT_TRUE(core);
    core->set_input(1, PadInput{.buttons = 1U << pad::kB});
    core->set_input(0, PadInput{.buttons = (1U << pad::kStart) | (1U << pad::kA), .left_x = -1234});
    // Port 7 is out of range and must be dropped. With all 16 buttons down, a leak into port 0
    // would spoil the exact mask checked below.
    core->set_input(7, PadInput{.buttons = 0xFFFF});
    core->step_frame();
    EXPECT_EQ(fixture_.observed().port1_b, 1);
    EXPECT_EQ(fixture_.observed().port0_mask, (1 << pad::kStart) | (1 << pad::kA));
    EXPECT_EQ(fixture_.observed().port0_left_x, -1234);
}

TEST_F(LibretroSession, SaveStateRoundTripAndShortStatesRefused) {
    auto frame_counter = fixture_.function<std::uint64_t (*)()>("fixture_frame_counter");
    auto core = load();
    ASSERT_TRUE(core);
    for (int i = 0; i < 5; ++i) core->step_frame();
    auto saved = core->save_state();
    ASSERT_TRUE(saved.ok()) << saved.error();
    ASSERT_EQ(saved.value().size(), 8u);
    core->step_frame();
    core->step_frame();
    ASSERT_EQ(frame_counter(), 7u);
    // load_state returns an error text or nothing, so no value means success. The fixture's
    // counter goes from 7 back to the saved 5.
    EXPECT_FALSE(core->load_state(saved.value()).has_value());
    EXPECT_EQ(frame_counter(), 5u);

    // A state shorter than the core's size is refused before the core could read past its end.
    const unsigned calls = fixture_.observed().unserialize_calls;
    const std::vector<std::uint8_t> short_state(4, 0);
    auto refused = core->load_state(short_state);
    ASSERT_TRUE(refused.has_value());
    EXPECT_EQ(*refused, "State of 4 bytes is shorter than the core's 8 bytes");
    EXPECT_EQ(fixture_.observed().unserialize_calls, calls);
    EXPECT_EQ(frame_counter(), 5u);
}

TEST_F(LibretroSession, CoreWithoutStatesCannotSave) {
    fixture_.settings().serialize_size = 0;
    auto core = load();
    ASSERT_TRUE(core);
    auto saved = core->save_state();
    ASSERT_FALSE(saved.ok());
    EXPECT_EQ(saved.error(), "Core does not support save states");
    // The core still judges what it is given.
    const std::vector<std::uint8_t> bytes(2, 0);
    // With a reported size of 0, two bytes are not too short, so the length check passes and the
    // refusal comes from the core itself.
    EXPECT_EQ(core->load_state(bytes), std::optional<std::string>("retro_unserialize failed"));
    EXPECT_EQ(fixture_.observed().unserialize_calls, 1u);
}

TEST_F(LibretroSession, ResetReachesTheCoreAndKeepsTheCount) {
    auto core = load();
    ASSERT_TRUE(core);
    core->step_frame();
    core->reset();
    EXPECT_EQ(fixture_.observed().reset_calls, 1u);
    // Reset leaves the host's frame count alone, unlike NesCore, where it returns to 0.
    EXPECT_EQ(core->frame_count(), 1u);
}

}  // namespace
}  // namespace zentaris::libretro
