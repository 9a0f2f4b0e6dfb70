#pragma once

namespace tolvane::app::platform::sdl {

// One sample of a game controller, by position: the south face button is `crossSouth`, the east one
// `circleEast`. Triggers read 0…1; sticks -1…1 with y positive upwards.
struct GamepadReading {
    bool dpadUp = false;
    bool dpadDown = false;
    bool dpadLeft = false;
    bool dpadRight = false;
    bool crossSouth = false;
    bool circleEast = false;
    bool squareWest = false;
    bool triangleNorth = false;
    bool shareOptions = false;
    bool menuStart = false;
    bool l1 = false;
    bool r1 = false;
    float l2Value = 0.0F;
    float r2Value = 0.0F;
    bool l3 = false;
    bool r3 = false;
    float leftStickX = 0.0F;
    float leftStickY = 0.0F;
    float rightStickX = 0.0F;
    float rightStickY = 0.0F;
};

}  // namespace tolvane::app::platform::sdl
