/*
 * Checks how the controller list follows virtual SDL pads, and how a battery level is read from
 * sysfs. The monitor takes its list and starts SDL at the first query; afterwards the list changes
 * by signal while following is on, or by refresh() when it is off. SDL's state is shared by the
 * whole process, so each test depends on earlier monitors and pads having let go of it.
 */
#include "app/input/ControllerMonitor.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QVariantMap>

#include <string_view>

#include "tests/app/input/SdlVirtualPad.h"
#include "tests/support/TempDir.h"

namespace tolvane::app::input {
namespace {

using tolvane::testing::SdlVirtualPad;

// Reads the names from the rows that the monitor publishes, in list order. The call is itself a
// query, so on a new monitor it starts SDL.
QStringList names(const ControllerMonitor& monitor) {
    QStringList result;
    for (const QVariant& row : monitor.controllers()) result.push_back(row.toMap().value("name").toString());
    return result;
}

TEST(ControllerMonitor, FollowsVirtualPadsWithoutARefreshWhileFollowing) {
    ControllerMonitor monitor;
    ASSERT_EQ(monitor.count(), 0);
    EXPECT_EQ(monitor.connectedText(), "No Controllers");
    monitor.setFollowing(true);

    // Created after following is switched on, so only changes from here on are seen. Each wait()
    // below runs the event loop until the next signal, as that is how a pad's arrival and
    // departure reach the list.
    QSignalSpy changed(&monitor, &ControllerMonitor::controllersChanged);
    SdlVirtualPad pad("DualSense Wireless Controller", tolvane::testing::kSonyVendor,
                      tolvane::testing::kDualSenseProduct);
    ASSERT_TRUE(pad.attached()) << SDL_GetError();
    ASSERT_TRUE(changed.wait(5000));
    EXPECT_EQ(names(monitor), QStringList{"DualSense Wireless Controller"});
    EXPECT_EQ(monitor.connectedText(), "1 Connected");
    const QVariantMap row = monitor.controllers().front().toMap();
    EXPECT_EQ(row.value("category"), "DualSense");
    EXPECT_EQ(row.value("slotNumber"), 1);
    EXPECT_EQ(row.value("batteryText"), "");  // a virtual pad has no power supply

    pad.detach();
    ASSERT_TRUE(changed.wait(5000));
    EXPECT_EQ(monitor.count(), 0);
    EXPECT_EQ(monitor.connectedText(), "No Controllers");
}

// The list is taken at its first query, and SDL is started only then.
TEST(ControllerMonitor, StartsSdlWithTheFirstQuery) {
    ControllerMonitor monitor;
    // Holds only while nothing else in the process keeps the game controller subsystem open.
    // Creating the monitor must not have started it.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u);
    {
        // The pad lives in its own block and is gone before the last check, so that SDL still
        // running there is the monitor's doing and not the pad's.
        SdlVirtualPad early("Early Pad", 0x045E, 0x028E);
        ASSERT_TRUE(early.attached()) << SDL_GetError();
        EXPECT_EQ(names(monitor), QStringList{"Early Pad"});
    }
    EXPECT_NE(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u) << "the monitor holds SDL once asked";
}

TEST(ControllerMonitor, WithoutFollowingOnlyARefreshReadsTheList) {
    ControllerMonitor monitor;
    // This first query takes the still empty list. Without it the later count() would be the first
    // query and would already find both pads.
    ASSERT_EQ(monitor.count(), 0);
    SdlVirtualPad first("Pad One", 0x045E, 0x028E);
    SdlVirtualPad second("Pad Two", 0x045E, 0x028E);
    // Gives a wrongly delivered update the chance to arrive, so that the zero below means the list
    // was left alone.
    QCoreApplication::processEvents();
    EXPECT_EQ(monitor.count(), 0);
    monitor.refresh();
    EXPECT_EQ(names(monitor), (QStringList{"Pad One", "Pad Two"}));
    EXPECT_EQ(monitor.connectedText(), "2 Connected");
}

// Refresh is the user's "read the controllers now": SDL is pumped first, so what SDL has to take in from the devices
// is taken in before the list is read, also when nothing else in the process pumps SDL. A virtual pad's pressed button
// reaches its joystick only through such a pump.
TEST(ControllerMonitor, RefreshPumpsSdlBeforeReadingTheList) {
    ControllerMonitor monitor;
    SdlVirtualPad pad("Pumped Pad", 0x045E, 0x028E);
    ASSERT_TRUE(pad.attached()) << SDL_GetError();
    SDL_Joystick* joystick = nullptr;
    // Device indexes depend on what else is attached, so the pad is looked up by name.
    for (int index = 0; index < SDL_NumJoysticks(); ++index) {
        if (std::string_view(SDL_JoystickNameForIndex(index)) == "Pumped Pad") joystick = SDL_JoystickOpen(index);
    }
    ASSERT_NE(joystick, nullptr);
    pad.button(SDL_CONTROLLER_BUTTON_A, true);
    // Opening the joystick and pressing the button have not pumped SDL, so the press is still
    // pending. This makes the 1 after refresh() proof of the pump.
    EXPECT_EQ(SDL_JoystickGetButton(joystick, SDL_CONTROLLER_BUTTON_A), 0);
    monitor.refresh();
    EXPECT_EQ(SDL_JoystickGetButton(joystick, SDL_CONTROLLER_BUTTON_A), 1);
    EXPECT_EQ(names(monitor), QStringList{"Pumped Pad"});
    SDL_JoystickClose(joystick);
}

// Runs against a made-up tree, so no real battery is needed. Input event nodes have the power
// supply two device levels up and hidraw nodes one; "85" with its line end becomes 0.85, while a
// capacity that is no number or a device without an entry gives no level.
TEST(ControllerBattery, ReadsTheCapacityOfThePowerSupplyUnderTheDevice) {
    const tolvane::testing::TempDir sysfs;
    sysfs.write("class/input/event7/device/device/power_supply/ps-controller-battery-aa/capacity", "85\n");
    sysfs.write("class/hidraw/hidraw3/device/power_supply/sony_controller_battery/capacity", "40\n");
    sysfs.write("class/input/event9/device/device/power_supply/odd/capacity", "full\n");
    EXPECT_EQ(platform::sdl::batteryLevel("/dev/input/event7", sysfs.path()), 0.85);
    EXPECT_EQ(platform::sdl::batteryLevel("/dev/hidraw3", sysfs.path()), 0.40);
    EXPECT_EQ(platform::sdl::batteryLevel("/dev/input/event9", sysfs.path()), std::nullopt);
    EXPECT_EQ(platform::sdl::batteryLevel("/dev/input/event1", sysfs.path()), std::nullopt);
}

}  // namespace
}  // namespace tolvane::app::input
