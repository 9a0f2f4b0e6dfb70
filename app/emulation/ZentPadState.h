#pragma once

#include <cstdint>
#include <mutex>

namespace tolvane::app::emulation {

// The pad of port 0 as the library's pad call takes it: one bit a button in the libretro joypad order, then
// the two sticks with y growing downwards. Full deflection is ±32767, never -32768.
struct ZentPadState {
    std::uint16_t buttons = 0;
    std::int16_t leftX = 0;
    std::int16_t leftY = 0;
    std::int16_t rightX = 0;
    std::int16_t rightY = 0;

    friend bool operator==(const ZentPadState&, const ZentPadState&) = default;
};

namespace PadButton {
inline constexpr std::uint16_t B = 0x0001;
inline constexpr std::uint16_t Y = 0x0002;
inline constexpr std::uint16_t Select = 0x0004;
inline constexpr std::uint16_t Start = 0x0008;
inline constexpr std::uint16_t Up = 0x0010;
inline constexpr std::uint16_t Down = 0x0020;
inline constexpr std::uint16_t Left = 0x0040;
inline constexpr std::uint16_t Right = 0x0080;
inline constexpr std::uint16_t A = 0x0100;
inline constexpr std::uint16_t X = 0x0200;
inline constexpr std::uint16_t L = 0x0400;
inline constexpr std::uint16_t R = 0x0800;
inline constexpr std::uint16_t L2 = 0x1000;
inline constexpr std::uint16_t R2 = 0x2000;
inline constexpr std::uint16_t L3 = 0x4000;
inline constexpr std::uint16_t R3 = 0x8000;
}  // namespace PadButton

// The cell the GUI thread writes the pad into and the emulation thread copies it out of, once a frame. The
// lock is held only for the copy, so a reader always sees the five values of one store.
class LockedPadState {
public:
    void store(const ZentPadState& state) {
        std::lock_guard lock(mutex_);
        state_ = state;
    }
    ZentPadState copy() const {
        std::lock_guard lock(mutex_);
        return state_;
    }

private:
    mutable std::mutex mutex_;
    ZentPadState state_;
};

}  // namespace tolvane::app::emulation
