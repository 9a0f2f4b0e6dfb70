/*
 * Calls the libretro host callbacks directly, as a core would, and checks both their answers and
 * what they leave in the shared callback state. The fixture sets that state up through
 * init_callback_state before each of its tests, and the tests then reach it under
 * callback_state_mutex(). The folder tests at the end do without the fixture: they change
 * environment variables for the length of a scope, then look at the data folder that gets chosen
 * and at the modes of the directories created.
 */
#include "emu/libretro/Callbacks.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

#include "emu/libretro/CallbackState.h"
#include "emu/libretro/SupportFolders.h"
#include "tests/emu/libretro/LibretroTestSupport.h"

namespace zentaris::libretro {
namespace {

using testing::ScopedEnvironment;

class HostCallbacks : public testing::LibretroHostTest {
protected:
    void SetUp() override { init_callback_state("/cores/fixture.so"); }

    // The lock ends with the helper, so a test can go on to call a callback without still holding
    // the mutex.
    void set_pad(unsigned port, PadInput pad) {
        std::lock_guard lock(callback_state_mutex());
        callback_state()->pads[port] = pad;
    }
    // Counts single 16-bit samples, not frames: one stereo frame adds two.
    std::size_t queued_audio() {
        std::lock_guard lock(callback_state_mutex());
        return callback_state()->audio.size();
    }
};

TEST_F(HostCallbacks, EnvironmentAnswersQuestions) {
    const char* text = nullptr;
    ASSERT_TRUE(cb_environment(RETRO_ENVIRONMENT_GET_SYSTEM_DIRECTORY, &text));
    EXPECT_EQ(std::string(text), (data_.path() / "Zentaris" / "System").string());
    ASSERT_TRUE(cb_environment(RETRO_ENVIRONMENT_GET_SAVE_DIRECTORY, &text));
    EXPECT_EQ(std::string(text), (data_.path() / "Zentaris" / "Saves").string());
    ASSERT_TRUE(cb_environment(RETRO_ENVIRONMENT_GET_LIBRETRO_PATH, &text));
    EXPECT_EQ(std::string(text), "/cores/fixture.so");
    ASSERT_TRUE(cb_environment(RETRO_ENVIRONMENT_GET_USERNAME, &text));
    EXPECT_EQ(std::string(text), "Tolvane");

    // Starts as true so that the false answer for overscan proves the callback wrote to it; the
    // next query then has to turn it back.
    bool flag = true;
    EXPECT_TRUE(cb_environment(RETRO_ENVIRONMENT_GET_OVERSCAN, &flag));
    EXPECT_FALSE(flag);
    EXPECT_TRUE(cb_environment(RETRO_ENVIRONMENT_GET_CAN_DUPE, &flag));
    EXPECT_TRUE(flag);
    EXPECT_FALSE(cb_environment(RETRO_ENVIRONMENT_GET_CAN_DUPE, nullptr));

    std::uint64_t capabilities = 0;
    EXPECT_TRUE(cb_environment(RETRO_ENVIRONMENT_GET_INPUT_DEVICE_CAPABILITIES, &capabilities));
    // One bit per device number: bit 1 for the joypad and bit 5 for analog give 0x02 + 0x20.
    EXPECT_EQ(capabilities, 0x22u);
    unsigned number = 99;
    EXPECT_TRUE(cb_environment(RETRO_ENVIRONMENT_GET_PREFERRED_HW_RENDER, &number));
    // 3 is RETRO_HW_CONTEXT_OPENGL_CORE.
    EXPECT_EQ(number, 3u);
    EXPECT_TRUE(cb_environment(RETRO_ENVIRONMENT_GET_CORE_OPTIONS_VERSION, &number));
    EXPECT_EQ(number, 2u);

    retro_variable known{"pcsx2_renderer", nullptr};
    EXPECT_TRUE(cb_environment(RETRO_ENVIRONMENT_GET_VARIABLE, &known));
    EXPECT_EQ(std::string(known.value), "OpenGL");
    // The stale value shows that an unknown key not only returns false but also resets the value
    // to null, so a core cannot pick up old text.
    retro_variable unknown{"nobody_option", "stale"};
    EXPECT_FALSE(cb_environment(RETRO_ENVIRONMENT_GET_VARIABLE, &unknown));
    EXPECT_EQ(unknown.value, nullptr);
}

TEST_F(HostCallbacks, EnvironmentAcceptsRefusesAndIgnores) {
    // The defined pixel formats are 0 to 2, so 3 has to be refused.
    int format = 3;
    EXPECT_FALSE(cb_environment(RETRO_ENVIRONMENT_SET_PIXEL_FORMAT, &format));
    format = RETRO_PIXEL_FORMAT_RGB565;
    EXPECT_TRUE(cb_environment(RETRO_ENVIRONMENT_SET_PIXEL_FORMAT, &format));
    // These commands are accepted even though they carry no data, so the host must not follow the
    // pointer blindly.
    EXPECT_TRUE(cb_environment(RETRO_ENVIRONMENT_SET_INPUT_DESCRIPTORS, nullptr));
    EXPECT_TRUE(cb_environment(RETRO_ENVIRONMENT_GET_INPUT_BITMASKS, nullptr));
    EXPECT_TRUE(cb_environment(RETRO_ENVIRONMENT_SET_GEOMETRY, nullptr));
    EXPECT_TRUE(cb_environment(RETRO_ENVIRONMENT_SET_SYSTEM_AV_INFO, nullptr));
    EXPECT_FALSE(cb_environment(RETRO_ENVIRONMENT_SET_HW_SHARED_CONTEXT, nullptr));
    EXPECT_FALSE(cb_environment(0x10019, nullptr));
    EXPECT_FALSE(cb_environment(7, nullptr));

    retro_hw_render_callback gles{};
    gles.context_type = RETRO_HW_CONTEXT_OPENGLES2;
    EXPECT_FALSE(cb_environment(RETRO_ENVIRONMENT_SET_HW_RENDER, &gles));
    retro_hw_render_callback vulkan{};
    vulkan.context_type = RETRO_HW_CONTEXT_VULKAN;
    EXPECT_FALSE(cb_environment(RETRO_ENVIRONMENT_SET_HW_RENDER, &vulkan));
    // A refused render request must leave no hardware context behind in the state.
    std::lock_guard lock(callback_state_mutex());
    EXPECT_FALSE(callback_state()->hw);
}

TEST_F(HostCallbacks, InputStateByDevice) {
    // Each stick axis gets its own value and sign, so swapped axes or sticks would show up in the
    // table below.
    set_pad(0, PadInput{.buttons = (1U << pad::kA) | (1U << pad::kUp),
                        .left_x = 100,
                        .left_y = -200,
                        .right_x = 300,
                        .right_y = -400});
    // One input query and the value it must give.
    struct Case {
        unsigned port, device, index, id;
        std::int16_t answer;
    };
    // Device 0x101 is a subclass whose low byte, 1, is the joypad, so it answers like one. The
    // mask id returns all buttons in one word, and a held button asked for as analog gives the
    // full 32767. Device 2, the untouched pad on port 1 and port 4 all answer 0.
    const std::vector<Case> cases = {
        {0, RETRO_DEVICE_JOYPAD, 0, pad::kA, 1},
        {0, RETRO_DEVICE_JOYPAD, 0, pad::kB, 0},
        {0, 0x101, 0, pad::kUp, 1},
        {0, RETRO_DEVICE_JOYPAD, 0, RETRO_DEVICE_ID_JOYPAD_MASK, (1 << pad::kA) | (1 << pad::kUp)},
        {0, RETRO_DEVICE_ANALOG, RETRO_DEVICE_INDEX_ANALOG_LEFT, RETRO_DEVICE_ID_ANALOG_X, 100},
        {0, RETRO_DEVICE_ANALOG, RETRO_DEVICE_INDEX_ANALOG_LEFT, RETRO_DEVICE_ID_ANALOG_Y, -200},
        {0, RETRO_DEVICE_ANALOG, RETRO_DEVICE_INDEX_ANALOG_RIGHT, RETRO_DEVICE_ID_ANALOG_X, 300},
        {0, RETRO_DEVICE_ANALOG, RETRO_DEVICE_INDEX_ANALOG_RIGHT, RETRO_DEVICE_ID_ANALOG_Y, -400},
        {0, RETRO_DEVICE_ANALOG, RETRO_DEVICE_INDEX_ANALOG_BUTTON, pad::kA, 32767},
        {0, 2, 0, 0, 0},
        {1, RETRO_DEVICE_JOYPAD, 0, pad::kA, 0},
        {4, RETRO_DEVICE_JOYPAD, 0, pad::kA, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(cb_input_state(c.port, c.device, c.index, c.id), c.answer)
            << "port " << c.port << " device " << c.device << " index " << c.index << " id " << c.id;
    }
}

TEST_F(HostCallbacks, AudioQueueFillsToItsLimitAndNoFurther) {
    // 32766 samples are one stereo frame short of the 32768 limit.
    std::vector<std::int16_t> block(32766, 7);
    EXPECT_EQ(cb_audio_batch(block.data(), block.size() / 2), block.size() / 2);
    EXPECT_EQ(queued_audio(), 32766u);
    std::vector<std::int16_t> ten(20, 1);
    // Ten frames are offered and one fits. The rest are dropped, yet all ten are reported as
    // taken, so a core that loops until its batch is consumed does not get stuck.
    EXPECT_EQ(cb_audio_batch(ten.data(), 10), 10u);
    EXPECT_EQ(queued_audio(), 32768u);
    cb_audio_sample(5, 5);
    EXPECT_EQ(queued_audio(), 32768u);
    EXPECT_EQ(cb_audio_batch(nullptr, 10), 0u);
}

TEST(HostFolders, WithoutHomeTheAccountsHomeIsUsedNeverTmp) {
    tolvane::testing::TempDir scratch;
    ScopedEnvironment no_xdg("XDG_DATA_HOME", std::nullopt);
    ScopedEnvironment no_home("HOME", std::nullopt);
    // With both variables unset, the expected home comes from the account database entry of the
    // current user.
    const passwd* account = getpwuid(getuid());
    ASSERT_NE(account, nullptr);
    auto folder = zentaris_data_folder();
    ASSERT_TRUE(folder.has_value());
    EXPECT_EQ(*folder, std::filesystem::path(account->pw_dir) / ".local" / "share" / "Zentaris");

    // A relative HOME is passed over, and the result is the same account folder as before. This
    // object is destroyed before no_home, so the two changes to HOME unwind in reverse order.
    ScopedEnvironment relative_home("HOME", "relative/home");
    EXPECT_EQ(zentaris_data_folder(), folder);
}

TEST(HostFolders, NewFoldersAreOwnerOnly) {
    tolvane::testing::TempDir scratch;
    // The data folder is named here but not made, so init_callback_state has to create the whole
    // chain down to System and Saves.
    ScopedEnvironment xdg("XDG_DATA_HOME", (scratch.path() / "data").string());
    init_callback_state("/cores/x.so");
    for (const auto* name : {"data", "data/Zentaris", "data/Zentaris/System", "data/Zentaris/Saves"}) {
        struct stat info {};
        ASSERT_EQ(stat((scratch.path() / name).c_str(), &info), 0) << name;
        // The mask keeps the permission bits and drops the file type. 0700 gives group and others
        // no access at any level.
        EXPECT_EQ(info.st_mode & 0777, 0700u) << name;
    }
}

}  // namespace
}  // namespace zentaris::libretro
