/*
 * Translates one controller sample into the pad state handed to a core: buttons and triggers
 * become bits of one mask, sticks become signed 16-bit axes.
 */
#include "app/emulation/PadMapping.h"

#include <cmath>

namespace tolvane::app::emulation {

std::int16_t axisToI16(float value, bool invert) {
    const float s = invert ? -value : value;
    // Range and NaN are settled before the cast below, which is undefined for values that do not
    // fit.
    if (s >= 1.0F || std::isnan(s)) return 32767;
    if (s < -1.0F) return -32767;
    if (std::fabs(value) < 0.12F) return 0;
    // The cast drops the fraction: 0.5 gives 16383, or -16383 when inverted. The lowest result is
    // -32767, so both directions are symmetric.
    return static_cast<std::int16_t>(s * 32767.0F);
}

ZentPadState mapGamepadReading(const platform::sdl::GamepadReading& r) {
    struct Source {
        bool pressed;
        std::uint16_t mask;
    };
    // Face buttons are matched by position rather than by label: south is B, east A, west Y and
    // north X. A trigger at exactly 0.25 is still released.
    const Source sources[] = {
        {r.crossSouth, PadButton::B},
        {r.squareWest, PadButton::Y},
        {r.shareOptions, PadButton::Select},
        {r.menuStart, PadButton::Start},
        {r.dpadUp, PadButton::Up},
        {r.dpadDown, PadButton::Down},
        {r.dpadLeft, PadButton::Left},
        {r.dpadRight, PadButton::Right},
        {r.circleEast, PadButton::A},
        {r.triangleNorth, PadButton::X},
        {r.l1, PadButton::L},
        {r.r1, PadButton::R},
        {r.l2Value > 0.25F, PadButton::L2},
        {r.r2Value > 0.25F, PadButton::R2},
        {r.l3, PadButton::L3},
        {r.r3, PadButton::R3},
    };
    ZentPadState pad;
    for (const Source& source : sources) {
        if (source.pressed) pad.buttons |= source.mask;
    }
    pad.leftX = axisToI16(r.leftStickX, false);
    pad.leftY = axisToI16(r.leftStickY, true);
    pad.rightX = axisToI16(r.rightStickX, false);
    pad.rightY = axisToI16(r.rightStickY, true);
    return pad;
}

}  // namespace tolvane::app::emulation
