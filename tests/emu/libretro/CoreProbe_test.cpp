/*
 * Exercises symbol lookup on an opened library and the probe that reads a core's API version, name
 * and extensions. Fixture libraries provide the cases, some of them lacking a symbol or reporting
 * another API version. Failures come back as results with a text, so the tests check ok() before
 * they use value() or error().
 */
#include "emu/libretro/CoreProbe.h"

#include <gtest/gtest.h>

#include "emu/libretro/SymbolLookup.h"
#include "tests/emu/libretro/LibretroTestSupport.h"

namespace zentaris::libretro {
namespace {

using testing::fixture_core_path;

TEST(SymbolLookup, NamesTheMissingSymbolAndRefusesNamesWithNul) {
    LibraryHandle library = open_library(fixture_core_path("fixture_no_serialize").c_str());
    ASSERT_TRUE(library) << last_dlerror();

    auto present = load_sym<unsigned (*)()>(library.get(), "retro_api_version");
    ASSERT_TRUE(present.ok());
    // The function lives in the library, so the handle has to stay open while the pointer is in
    // use.
    EXPECT_EQ(present.value()(), 1u);

    auto missing = load_sym<bool (*)(void*, std::size_t)>(library.get(), "retro_serialize");
    ASSERT_FALSE(missing.ok());
    EXPECT_EQ(missing.error(), "Missing required Libretro symbol `retro_serialize`");

    // The explicit length of 10 keeps the NUL inside the name. A C string lookup would stop there
    // and search for "retro_" instead.
    auto with_nul = load_sym<void (*)()>(library.get(), std::string_view("retro_\0run", 10));
    ASSERT_FALSE(with_nul.ok());
    // 15 characters of message plus the 10 of the name make 25.
    EXPECT_EQ(with_nul.error(), std::string("invalid symbol retro_\0run", 25));
}

TEST(SymbolLookup, OptionalPortDeviceIsAbsentWithoutError) {
    LibraryHandle without = open_library(fixture_core_path("fixture_no_port_device").c_str());
    LibraryHandle with = open_library(fixture_core_path("fixture_soft").c_str());
    ASSERT_TRUE(without && with);
    // A missing optional symbol is a plain null pointer, with no error text to handle.
    EXPECT_EQ(load_optional_sym(without.get()), nullptr);
    EXPECT_NE(load_optional_sym(with.get()), nullptr);
}

TEST(CoreProbe, ReadsIdentityAndSplitsExtensionsExactly) {
    auto probed = probe_libretro_core(fixture_core_path("fixture_soft"));
    ASSERT_TRUE(probed.ok()) << probed.error();
    const LibretroProbeInfo& info = probed.value();
    EXPECT_EQ(info.api_version, 1u);
    EXPECT_EQ(info.name, "Fixture Soft");
    EXPECT_EQ(info.version, "1.2");
    EXPECT_FALSE(info.need_fullpath);
    // The pieces are kept exactly as split: the leading space stays and capitals are not lowered.
    EXPECT_EQ(info.extensions, (std::vector<std::string>{"nes", "fds", "unf", " Lead", "CAPS"}));
}

TEST(CoreProbe, ReportsWhatTheLoadWouldRefuse) {
    auto version2 = probe_libretro_core(fixture_core_path("fixture_api2"));
    ASSERT_TRUE(version2.ok()) << version2.error();
    // The probe reports the version and does not judge it; likewise a core without retro_serialize
    // still probes well.
    EXPECT_EQ(version2.value().api_version, 2u);

    EXPECT_TRUE(probe_libretro_core(fixture_core_path("fixture_no_serialize")).ok());

    auto unnamed = probe_libretro_core(fixture_core_path("fixture_no_port_device"));
    ASSERT_TRUE(unnamed.ok());
    EXPECT_EQ(unnamed.value().name, "Unknown Core");
    EXPECT_EQ(unnamed.value().version, "0.0");
    EXPECT_TRUE(unnamed.value().extensions.empty());
}

TEST(CoreProbe, FailuresAreTexts) {
    auto absent = probe_libretro_core("/nonexistent/core.so");
    ASSERT_FALSE(absent.ok());
    // rfind with position 0 tests for a prefix. What follows it is the loader's own message, which
    // differs between systems.
    EXPECT_EQ(absent.error().rfind("dlopen failed for /nonexistent/core.so: ", 0), 0u) << absent.error();

    auto nul = probe_libretro_core(std::string("/tmp/a\0b.so", 11));
    ASSERT_FALSE(nul.ok());
    EXPECT_EQ(nul.error(), "Invalid core path");

    // A shared object that is no libretro core.
    auto not_a_core = probe_libretro_core("libm.so.6");
    ASSERT_FALSE(not_a_core.ok());
    EXPECT_EQ(not_a_core.error(), "Missing required Libretro symbol `retro_api_version`");
}

}  // namespace
}  // namespace zentaris::libretro
