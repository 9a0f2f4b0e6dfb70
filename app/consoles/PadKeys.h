#pragma once

#include <cstdint>
#include <map>
#include <optional>

namespace tolvane::app::consoles {

// The pad button a key plays, by the key's place on the keyboard: the native scan code, which on X11 and
// Wayland is the xkb keycode, so every layout maps the keys in the same places (W A S D and the arrows steer,
// Z K Space press A, X J press B, C X, V Y, Q L, E R, Return START, Tab SELECT). None for any other key.
std::optional<std::uint16_t> padButtonForScanCode(std::uint32_t scanCode);

// The same table by the US layout's Qt key, for a platform that gives no scan codes.
std::optional<std::uint16_t> padButtonForQtKey(int key);

// The xkb keycode of Escape, which leaves the full-screen stage.
inline constexpr std::uint32_t kEscapeScanCode = 9;

// The keys held down now, so that keys sharing a button (A and Left, or Z, K and Space) hold it together: a
// button goes down with its first key and up with its last. A repeated press of a held key changes nothing.
class HeldPadKeys {
public:
    struct Change {
        std::uint16_t mask = 0;
        bool down = false;

        friend bool operator==(const Change&, const Change&) = default;
    };

    // The button change a press or release of `key` (any number naming the physical key) makes, if any.
    std::optional<Change> press(std::uint32_t key, std::uint16_t mask);
    std::optional<Change> release(std::uint32_t key);
    // Forgets every held key (the engine lets go of the keyboard's buttons when the page is left).
    void clear() { held_.clear(); }

private:
    bool isHeld(std::uint16_t mask) const;

    std::map<std::uint32_t, std::uint16_t> held_;
};

}  // namespace tolvane::app::consoles
