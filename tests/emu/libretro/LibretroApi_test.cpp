/*
 * Drives the C interface for a session on a libretro core file, from opening through stepping and
 * queries to closing. The first test runs a Game Boy program on an installed Gambatte core. The
 * second passes bad arguments and an unusable core, then reads back the error text. A null session
 * signals failure, and the caller's buffer carries the reason.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "emu/capi/zentaris.h"
#include "tests/emu/libretro/LibretroTestSupport.h"
#include "tests/emu/libretro/TestRoms.h"

namespace zentaris::libretro {
namespace {

class LibretroSessionApi : public testing::LibretroHostTest {};

TEST_F(LibretroSessionApi, OpensAGameOnACoreFileAndDrivesItAsASession) {
    const auto rom = testing::gb_test_rom();
    const auto game = data_.write("test.gb", std::string_view(reinterpret_cast<const char*>(rom.data()), rom.size()));
    const std::string core = "/usr/lib/x86_64-linux-gnu/libretro/gambatte_libretro.so";
    char message[64] = "untouched";
    ZentarisSession* session = zentaris_session_open_libretro(core.c_str(), game.c_str(), message, sizeof message);
    ASSERT_NE(session, nullptr) << message;
    // A successful open leaves the buffer as it was, so its text means something only after a null
    // return.
    EXPECT_STREQ(message, "untouched");
    for (int frame = 0; frame < 10; ++frame) zentaris_session_step_frame(session);
    EXPECT_EQ(zentaris_session_width(session), 160u);
    EXPECT_EQ(zentaris_session_height(session), 144u);
    EXPECT_EQ(zentaris_session_frame_count(session), 10u);
    char* info = zentaris_session_info_json(session);
    ASSERT_NE(info, nullptr);
    EXPECT_NE(std::strstr(info, "\"core_id\":\"libretro:gambatte\",\"system_id\":\"gb\""), nullptr) << info;
    zentaris_free_string(info);
    zentaris_session_close(session);
}

TEST_F(LibretroSessionApi, FailuresFillTheErrorBuffer) {
    const auto fixture = testing::fixture_core_path("fixture_api2");
    const auto game = data_.write("game.nes", "NES\x1a");
    struct Case {
        const char* core;
        const char* game;
        std::size_t capacity;
        std::string expected;
    };
    // Bytes that are not valid UTF-8 get the same answer as a null path. With capacity 12 the
    // message is cut to the 11 letters of `Unsupported` plus the terminating zero.
    const std::vector<Case> cases = {
        {nullptr, game.c_str(), 64, "dylib_path or rom_path is null"},
        {fixture.c_str(), "\xff\xfe", 64, "dylib_path or rom_path is null"},
        {fixture.c_str(), game.c_str(), 64, "Unsupported Libretro API version 2"},
        {fixture.c_str(), game.c_str(), 12, "Unsupported"},
    };
    for (const auto& c : cases) {
        char message[64] = {};
        EXPECT_EQ(zentaris_session_open_libretro(c.core, c.game, message, c.capacity), nullptr);
        EXPECT_EQ(std::string(message), c.expected);
    }
    // A caller may decline the message: a null buffer with capacity 0 still gets the null session.
    EXPECT_EQ(zentaris_session_open_libretro(nullptr, nullptr, nullptr, 0), nullptr);
}

}  // namespace
}  // namespace zentaris::libretro
