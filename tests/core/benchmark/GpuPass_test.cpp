#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <iterator>
#include <vector>

#include "core/benchmark/EglCompute.h"
#include "core/benchmark/GpuSamples.h"

namespace tolvane::benchmark {
namespace {

double monotonicSeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

TEST(GpuSamples, MedianOfTheKeptSamples) {
    const auto result = summarizeGpuSamples({0.010, 0.011, 0.012, 0.013, 0.060});
    ASSERT_TRUE(result);
    ASSERT_EQ(result->samples.size(), 4u);  // 0.060 s is slower than 4 x 0.012 s
    const std::vector<double> expected = {53.687, 48.806, 44.739, 41.298};
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_NEAR(result->samples[i], expected[i], 0.001);
    EXPECT_NEAR(result->medianGFLOPs, 44.739, 0.001);
}

TEST(GpuSamples, EdgeCases) {
    EXPECT_FALSE(summarizeGpuSamples({0.01, 0.02}));
    EXPECT_FALSE(summarizeGpuSamples({}));
    // Exactly four times the median is kept; the list comes back fastest first whatever the order taken.
    const auto kept = summarizeGpuSamples({0.04, 0.01, 0.01});
    ASSERT_TRUE(kept);
    ASSERT_EQ(kept->samples.size(), 3u);
    EXPECT_GT(kept->samples[0], kept->samples[2]);
    EXPECT_EQ(kept->medianGFLOPs, kept->samples[1]);
    // A dispatch measured at zero seconds counts as one microsecond.
    const auto instant = summarizeGpuSamples({0.0, 0.0, 0.0});
    ASSERT_TRUE(instant);
    EXPECT_DOUBLE_EQ(instant->medianGFLOPs, 536'870'912 / 0.000001 / 1e9);
}

TEST(EglCompute, SoftwareRendererYieldsNothingUnlessAllowed) {
    // The measurement itself, forced onto whatever renderer the machine has (llvmpipe in CI).
    const auto seconds = timeComputeDispatches(RendererPolicy::allowSoftware, monotonicSeconds);
    ASSERT_TRUE(seconds) << "no OpenGL 4.3 compute through EGL: are libegl1 and libgl1-mesa-dri installed?";
    EXPECT_EQ(seconds->size(), 5u);
    for (double time : *seconds) EXPECT_GT(time, 0.0);

    // On a machine whose only renderer is a software one the real pass yields nothing, like a machine without
    // a graphics processor.
    if (!hardwareRendererName()) {
        EXPECT_FALSE(timeComputeDispatches(RendererPolicy::hardwareOnly, monotonicSeconds));
    }
}

int threadCount() {
    return static_cast<int>(
        std::distance(std::filesystem::directory_iterator("/proc/self/task"), std::filesystem::directory_iterator()));
}

// The renderer's name is looked up at start. On a software-only display the look-up makes no context, so the
// software renderer's drawing threads, which would stay as long as the display, are never started.
TEST(RendererLookUp, StartsNoThreadsOnASoftwareDisplay) {
    const int before = threadCount();
    if (hardwareRendererName()) GTEST_SKIP() << "the machine has a hardware renderer";
    EXPECT_EQ(threadCount(), before);
}

// The surfaceless display is one for the whole process: a console core may be drawing on it while the machine
// is measured, so the pass must leave it initialised.
TEST(EglCompute, LeavesTheSharedDisplayInitialised) {
    void* library = dlopen("libEGL.so.1", RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(library, nullptr) << dlerror();
    const auto proc = reinterpret_cast<PFNEGLGETPROCADDRESSPROC>(dlsym(library, "eglGetProcAddress"));
    ASSERT_NE(proc, nullptr);
    const auto platformDisplay = reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(proc("eglGetPlatformDisplayEXT"));
    const auto initialize = reinterpret_cast<PFNEGLINITIALIZEPROC>(proc("eglInitialize"));
    const auto queryString = reinterpret_cast<PFNEGLQUERYSTRINGPROC>(proc("eglQueryString"));
    ASSERT_TRUE(platformDisplay && initialize && queryString);
    const EGLDisplay display = platformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
    ASSERT_NE(display, EGL_NO_DISPLAY);
    ASSERT_TRUE(initialize(display, nullptr, nullptr));

    ASSERT_TRUE(timeComputeDispatches(RendererPolicy::allowSoftware, monotonicSeconds));
    // A terminated display answers no query.
    EXPECT_NE(queryString(display, EGL_VENDOR), nullptr);
}

}  // namespace
}  // namespace tolvane::benchmark

namespace tolvane::benchmark {
namespace {

TEST(SampleArray, NumbersOfAJsonArrayOrNothing) {
    struct Case {
        std::optional<std::string_view> json;
        std::optional<std::vector<double>> samples;
    };
    const std::vector<Case> cases = {
        {std::nullopt, std::nullopt},   {"[", std::nullopt},
        {"{}", std::nullopt},           {"[]", std::nullopt},
        {"[\"a\",null]", std::nullopt}, {"[1,\"x\",2.5]", std::vector<double>{1, 2.5}},
    };
    for (const Case& c : cases) EXPECT_EQ(readSampleArray(c.json), c.samples) << c.json.value_or("(absent)");
}

}  // namespace
}  // namespace tolvane::benchmark
