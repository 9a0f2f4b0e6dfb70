/*
 * Checks what ConsoleCore supplies when a subclass overrides only the required methods, and where
 * the axes of a PadInput rest. MinimalCore counts its frames and keeps the last input it was
 * given, so a test can tell whether a base-class default reached an overridden method.
 */
#include "emu/core/ConsoleCore.h"

#include <gtest/gtest.h>

namespace zentaris {
namespace {

// A core that overrides only what the interface requires.
class MinimalCore : public ConsoleCore {
public:
    std::string core_id() const override { return "minimal"; }
    formats::ConsoleSystem system() const override { return formats::ConsoleSystem::Unknown; }
    std::string title() const override { return "Minimal"; }
    double target_fps() const override { return 60.0; }
    void reset() override { frames_ = 0; }
    void set_input(std::uint32_t, PadInput input) override { input_ = input; }
    void step_frame() override { ++frames_; }
    const Framebuffer& framebuffer() const override { return frame_; }
    Outcome<std::vector<std::uint8_t>> save_state() override {
        return Outcome<std::vector<std::uint8_t>>::failure("none");
    }
    FailureText load_state(std::span<const std::uint8_t>) override { return "none"; }
    std::uint64_t frame_count() const override { return frames_; }

    PadInput input_;

private:
    Framebuffer frame_{1, 1};
    std::uint64_t frames_ = 0;
};

TEST(ConsoleCore, DefaultsReportStandardRateEveryFrameChangedAndNoAudio) {
    MinimalCore core;
    EXPECT_EQ(core.sample_rate(), 44100.0);
    // The default must run step_frame exactly once as well as report a change: the counter starts
    // at 0 and the next check reads 1.
    EXPECT_TRUE(core.step_frame_dirty());
    EXPECT_EQ(core.frame_count(), 1u);
    EXPECT_TRUE(core.drain_audio_samples().empty());
}

TEST(ConsoleCore, ButtonOnlyPadHasAxesAtRest) {
    MinimalCore core;
    // kStart is a bit index, hence the shift. Members not named here take their defaults.
    core.set_input(0, PadInput{.buttons = 1U << pad::kStart});
    EXPECT_TRUE(pad::held(core.input_, pad::kStart));
    EXPECT_FALSE(pad::held(core.input_, pad::kA));
    EXPECT_EQ(core.input_.left_x, 0);
    EXPECT_EQ(core.input_.right_y, 0);
}

}  // namespace
}  // namespace zentaris
