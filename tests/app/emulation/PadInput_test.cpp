/*
 * Tests the way from a controller to the pad state handed to the emulation. The first tests feed
 * plain readings to the mapping; the last one runs an engine with a virtual SDL controller, so
 * device events, polling and keyboard keys meet in one pad state. Controller input arrives with a
 * delay and is waited for, while key changes can be read back directly.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>

#include "app/emulation/PadMapping.h"
#include "app/emulation/ZentarisEngine.h"
#include "tests/app/emulation/ScriptedZentaris.h"
#include "tests/app/input/SdlVirtualPad.h"

namespace tolvane::app::emulation {
namespace {

using platform::sdl::GamepadReading;
using testing::waitFor;

// A value is clamped to -1…1 and multiplied by 32767, and the fraction is dropped: 0.5 gives
// 16383.5 and so 16383. Nothing is stretched to make up for the dead zone, so the output jumps
// from 0 to 3932 at 0.12. The smallest result is -32767, not -32768, which lets inversion mirror
// every value without overflow.
TEST(PadMappingTest, AxesHaveADeadZoneAndNoRescaling) {
    struct Case {
        float value;
        bool invert;
        std::int16_t expected;
    };
    const Case cases[] = {
        {0.11F, false, 0},    {0.12F, false, 3932},   {-0.12F, false, -3932}, {0.5F, false, 16383},
        {1.0F, false, 32767}, {-1.0F, false, -32767}, {1.5F, false, 32767},   {-1.5F, false, -32767},
        {1.0F, true, -32767}, {-1.0F, true, 32767},   {NAN, false, 32767},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(axisToI16(c.value, c.invert), c.expected);
    }
}

// The south button becomes B and the east button A, whatever is printed on them. The trigger limit
// itself does not count: 0.25 leaves L2 out, 0.26 sets R2. A reading has up as positive, the pad
// state as negative, so the stick's Y is flipped.
TEST(PadMappingTest, ButtonsGoByPositionAndTriggersCountAboveAQuarter) {
    GamepadReading reading;
    reading.crossSouth = true;
    reading.circleEast = true;
    reading.shareOptions = true;
    reading.menuStart = true;
    reading.l2Value = 0.25F;
    reading.r2Value = 0.26F;
    reading.leftStickY = 1.0F;  // pushed up
    const ZentPadState pad = mapGamepadReading(reading);
    EXPECT_EQ(pad.buttons, PadButton::B | PadButton::A | PadButton::Select | PadButton::Start | PadButton::R2);
    EXPECT_EQ(pad.leftY, -32767);
    EXPECT_EQ(pad.leftX, 0);
}

TEST(PadInputTest, AVirtualControllerDrivesThePadTogetherWithTheKeyboard) {
    testing::ScriptedZentaris::reset();
    ZentarisEngineSetup setup;
    setup.library = &testing::ScriptedZentaris::library();
    setup.loadCatalogAtStart = false;
    ZentarisEngine engine(setup);
    // SDL's initialisation state belongs to the whole process, so this must be checked before the
    // first session starts.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u) << "controllers are watched from the first session on";
    engine.setKeyButton(PadButton::Up, true);
    EXPECT_EQ(engine.padState(), (ZentPadState{PadButton::Up, 0, 0, 0, 0})) << "keys count before any session";
    engine.setKeyButton(PadButton::Up, false);
    engine.openDemo(QStringLiteral("gb"), false);
    EXPECT_NE(SDL_WasInit(SDL_INIT_GAMECONTROLLER), 0u);
    EXPECT_TRUE(engine.connectedGamepadName().isEmpty());
    EXPECT_FALSE(engine.isPollingGamepad());
    engine.setKeyButton(PadButton::Up, true);
    EXPECT_EQ(engine.padState(), (ZentPadState{PadButton::Up, 0, 0, 0, 0})) << "keys count without a controller";
    engine.setKeyButton(PadButton::Up, false);

    tolvane::testing::SdlVirtualPad pad("Tolvane Test Pad");
    ASSERT_TRUE(pad.attached()) << SDL_GetError();
    // The arrival is an SDL event, picked up by the engine's slow device pump.
    ASSERT_TRUE(waitFor([&] { return engine.connectedGamepadName() == "Tolvane Test Pad"; }, 5));
    EXPECT_TRUE(engine.isPollingGamepad());

    // SDL reports up as negative too, but reaches -32768; the pad state stops at -32767.
    pad.axis(SDL_CONTROLLER_AXIS_LEFTY, -32768);  // stick pushed all the way up
    ASSERT_TRUE(waitFor([&] { return engine.padState().leftY == -32767; }));
    struct Case {
        Sint16 value;
        std::int16_t leftX;
    };
    // SDL's 3604 is 0.11 of full deflection and 3932 just under 0.12: both inside the dead zone.
    for (const Case& c : {Case{3604, 0}, Case{3932, 0}, Case{16384, 16384}, Case{32767, 32767}, Case{-32768, -32767}}) {
        pad.axis(SDL_CONTROLLER_AXIS_LEFTX, c.value);
        EXPECT_TRUE(waitFor([&] { return engine.padState().leftX == c.leftX; })) << c.value;
    }
    // SDL maps a trigger's full joystick range onto 0…32767: raw = 2 × value − 32768.
    pad.axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 2 * 8191 - 32768);   // 0.25: off
    // 8520 / 32767 is just over 0.26, and the raw value sent is -15728.
    pad.axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 2 * 8520 - 32768);  // 0.26: on
    // Select is pressed after both triggers and serves as a marker. Without waiting for it, a
    // missing L2 could just mean that no input had arrived yet.
    pad.button(SDL_CONTROLLER_BUTTON_BACK, true);
    ASSERT_TRUE(waitFor([&] { return (engine.padState().buttons & PadButton::Select) != 0; }));
    EXPECT_EQ(engine.padState().buttons & (PadButton::L2 | PadButton::R2), PadButton::R2);

    // Key and button on one bit: releasing the key leaves it held while the button is.
    pad.button(SDL_CONTROLLER_BUTTON_A, true);
    engine.setKeyButton(PadButton::B, true);
    ASSERT_TRUE(waitFor([&] { return (engine.padState().buttons & PadButton::B) != 0; }));
    engine.setKeyButton(PadButton::B, false);
    EXPECT_NE(engine.padState().buttons & PadButton::B, 0);
    pad.button(SDL_CONTROLLER_BUTTON_A, false);
    EXPECT_TRUE(waitFor([&] { return (engine.padState().buttons & PadButton::B) == 0; }));

    pad.detach();
    // Removal is noticed with a delay like the arrival, hence the same longer wait.
    ASSERT_TRUE(waitFor([&] { return engine.connectedGamepadName().isEmpty(); }, 5));
    EXPECT_FALSE(engine.isPollingGamepad());
}

}  // namespace
}  // namespace tolvane::app::emulation
