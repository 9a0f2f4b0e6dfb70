/*
 * Runs OpenGL through the host with no display, both by loading a fixture core that draws a frame
 * and by making GlContext objects directly. The tests follow a context from creation through
 * drawing and read-back to its end. Reset and destroy calls are counted in variables inside the
 * fixture library, which fixture_ gives access to even after the core object is gone.
 */
#include <gtest/gtest.h>

#include "emu/libretro/CallbackState.h"
#include "emu/libretro/Callbacks.h"
#include "emu/libretro/GlContext.h"
#include "emu/libretro/LibretroDynamicCore.h"
#include "tests/emu/libretro/LibretroTestSupport.h"

namespace zentaris::libretro {
namespace {

using formats::ConsoleSystem;
using testing::FixtureHandle;

class HardwareRender : public testing::LibretroHostTest {
protected:
    // The counters are globals of the library, so they are zeroed here rather than trusted to
    // start at 0 in each test.
    void SetUp() override {
        context_reset_calls() = 0;
        context_destroy_calls() = 0;
    }
    // Returns a reference into the library, so SetUp can assign through it and later reads see the
    // core's own updates.
    unsigned& context_reset_calls() { return fixture_.variable<unsigned>("fixture_context_reset_calls"); }
    unsigned& context_destroy_calls() { return fixture_.variable<unsigned>("fixture_context_destroy_calls"); }

    FixtureHandle fixture_{"fixture_gl"};
};

// Runs on Mesa's software renderer with no display: EGL's surfaceless platform needs neither.
TEST_F(HardwareRender, CoreClearsToRedAndTheFrameIsReadBack) {
    {
        // loaded belongs to the inner block, so leaving the block drops the core while fixture_
        // can still read the destroy counter.
        auto loaded = LibretroDynamicCore::load(fixture_.path(), ConsoleSystem::Ps1, "GL", std::nullopt, {0});
        ASSERT_TRUE(loaded.ok()) << loaded.error();
        auto& core = *loaded.value();
        EXPECT_TRUE(fixture_.variable<bool>("fixture_hw_accepted"));
        EXPECT_EQ(context_reset_calls(), 1u);
        EXPECT_TRUE(fixture_.variable<bool>("fixture_proc_address_ok"));
        {
            // The guard has its own block so that the mutex is free again before the next callback
            // and the frame step.
            std::lock_guard lock(callback_state_mutex());
            ASSERT_TRUE(callback_state()->hw);
            // The core's maximum geometry grows the first framebuffer object at the load.
            EXPECT_EQ(callback_state()->hw->fbo_width(), 2048u);
            EXPECT_EQ(callback_state()->hw->fbo_height(), 2048u);
        }
        EXPECT_NE(cb_get_current_framebuffer(), 0u);

        ASSERT_TRUE(core.step_frame_dirty());
        const Framebuffer& frame = core.framebuffer();
        ASSERT_EQ(frame.width(), 320u);
        ASSERT_EQ(frame.height(), 240u);
        // Samples the first, middle and last pixel. Half of 320 * 240 * 4 bytes is 153600, a
        // multiple of 4, so it falls on the start of a pixel.
        for (std::size_t offset : {std::size_t{0}, frame.pixels().size() / 2, frame.pixels().size() - 4}) {
            EXPECT_EQ(frame.pixels()[offset], 255);
            EXPECT_EQ(frame.pixels()[offset + 1], 0);
            EXPECT_EQ(frame.pixels()[offset + 2], 0);
            EXPECT_EQ(frame.pixels()[offset + 3], 255);
        }
        // Covers the pixels between the samples: each one of the frame must be lit.
        EXPECT_EQ(frame.lit_pixel_count(), 320u * 240u);
        EXPECT_EQ(context_destroy_calls(), 0u);
    }
    // Dropping the core tears the context down once; the next load finds nothing left to destroy.
    EXPECT_EQ(context_destroy_calls(), 1u);
    // With the context gone, the callback answers 0 instead of an old framebuffer name.
    EXPECT_EQ(cb_get_current_framebuffer(), 0u);
    init_callback_state(fixture_.path().string());
    EXPECT_EQ(context_destroy_calls(), 1u);
}

TEST_F(HardwareRender, ALoadWhileAContextLivesDestroysItOnce) {
    auto first = LibretroDynamicCore::load(fixture_.path(), ConsoleSystem::Ps1, "GL", std::nullopt, {0});
    ASSERT_TRUE(first.ok()) << first.error();
    // Setting up new state while the first core is alive ends that core's context here.
    init_callback_state(fixture_.path().string());
    EXPECT_EQ(context_destroy_calls(), 1u);
    // Dropping the core afterwards must not call the destroy callback a second time.
    first.value().reset();
    EXPECT_EQ(context_destroy_calls(), 1u);
}

// Every context of the process shares the one surfaceless display: a context that ends must leave it working
// for the contexts still drawing on it.
TEST_F(HardwareRender, AContextKeepsDrawingAfterAnotherOneEnds) {
    auto first = GlContext::create(true, false, nullptr, nullptr);
    ASSERT_TRUE(first.ok()) << first.error();
    {
        auto second = GlContext::create(true, false, nullptr, nullptr);
        ASSERT_TRUE(second.ok()) << second.error();
    }
    GlContext& gl = *first.value();
    // GL calls act on the context current on this thread, and the second one may have displaced
    // the first, so it is made current again before drawing.
    gl.make_current();
    using ClearColor = void (*)(float, float, float, float);
    using Clear = void (*)(unsigned);
    const auto clear_color = reinterpret_cast<ClearColor>(GlContext::proc_address("glClearColor"));
    const auto clear = reinterpret_cast<Clear>(GlContext::proc_address("glClear"));
    ASSERT_NE(clear_color, nullptr);
    ASSERT_NE(clear, nullptr);
    // Green differs from the fixture core's red, and the opaque alpha must come through the
    // read-back as 255.
    clear_color(0.0F, 1.0F, 0.0F, 1.0F);
    clear(0x4000);  // GL_COLOR_BUFFER_BIT
    std::vector<std::uint8_t> scratch;
    Framebuffer frame;
    // 64 * 64 pixels at 4 bytes each give the 16384 bytes checked next.
    gl.read_back(64, 64, scratch, frame);
    ASSERT_EQ(frame.pixels().size(), 64u * 64u * 4u);
    for (std::size_t offset : {std::size_t{0}, frame.pixels().size() - 4}) {
        EXPECT_EQ(frame.pixels()[offset], 0);
        EXPECT_EQ(frame.pixels()[offset + 1], 255);
        EXPECT_EQ(frame.pixels()[offset + 2], 0);
        EXPECT_EQ(frame.pixels()[offset + 3], 255);
    }
}

TEST_F(HardwareRender, FramebufferObjectIsClampedPerDimension) {
    auto created = GlContext::create(true, false, nullptr, nullptr);
    ASSERT_TRUE(created.ok()) << created.error();
    GlContext& gl = *created.value();
    EXPECT_EQ(gl.fbo_width(), GlContext::kFirstWidth);
    EXPECT_EQ(gl.fbo_height(), GlContext::kFirstHeight);
    // Each side is limited by itself: 5000 is cut to 3840 while 100 stays as asked.
    gl.ensure_fbo(5000, 100);
    EXPECT_EQ(gl.fbo_width(), 3840u);
    EXPECT_EQ(gl.fbo_height(), 100u);
    // The lower limit is 64 a side. This also shows that a later, smaller request shrinks the
    // framebuffer object.
    gl.ensure_fbo(1, 1);
    EXPECT_EQ(gl.fbo_width(), 64u);
    EXPECT_EQ(gl.fbo_height(), 64u);
    EXPECT_NE(GlContext::proc_address("glReadPixels"), nullptr);
    // An unknown or null name gives a null pointer, so a caller can test the result before calling
    // through it.
    EXPECT_EQ(GlContext::proc_address("glNoSuchFunctionAnywhere"), nullptr);
    EXPECT_EQ(GlContext::proc_address(nullptr), nullptr);
}

}  // namespace
}  // namespace zentaris::libretro
