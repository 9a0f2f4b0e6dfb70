#pragma once

#include <cstdint>

#include "app/emulation/ZentPadState.h"
#include "app/platform/sdl/GamepadReading.h"

namespace tolvane::app::emulation {

// One stick axis as the pad carries it: |value| < 0.12 is the dead zone (0); past it the value scales by
// 32767 with no rescaling, so the output jumps to about ±3932; anything at or beyond ±1 (and a value that
// is not a number) is full deflection. `invert` turns an up-positive reading into the pad's down-positive y.
std::int16_t axisToI16(float value, bool invert);

// The pad a controller sample gives: every pressed element sets its bit, a trigger counts above 0.25, and
// the y axes are inverted.
ZentPadState mapGamepadReading(const platform::sdl::GamepadReading& reading);

}  // namespace tolvane::app::emulation
