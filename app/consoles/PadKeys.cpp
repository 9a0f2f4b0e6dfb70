/*
 * Maps keyboard keys to pad button masks and tracks which keys are down. One table serves both
 * lookups, by scan code or by Qt key. The caller passes the mask found there to HeldPadKeys, which
 * reports a change only when a button's first key goes down or its last comes up.
 */
#include "app/consoles/PadKeys.h"

#include <Qt>

#include <algorithm>
#include <array>

#include "app/emulation/ZentPadState.h"

namespace tolvane::app::consoles {

namespace {

namespace Pad = emulation::PadButton;

// One physical key under both of its names, with the button it plays.
struct KeyRow {
    std::uint32_t scanCode;
    int qtKey;
    std::uint16_t mask;
};

constexpr std::array<KeyRow, 19> kKeys = {{
    {25, Qt::Key_W, Pad::Up},       {111, Qt::Key_Up, Pad::Up},       {39, Qt::Key_S, Pad::Down},
    {116, Qt::Key_Down, Pad::Down}, {38, Qt::Key_A, Pad::Left},       {113, Qt::Key_Left, Pad::Left},
    {40, Qt::Key_D, Pad::Right},    {114, Qt::Key_Right, Pad::Right}, {52, Qt::Key_Z, Pad::A},
    {45, Qt::Key_K, Pad::A},        {65, Qt::Key_Space, Pad::A},      {53, Qt::Key_X, Pad::B},
    {44, Qt::Key_J, Pad::B},        {54, Qt::Key_C, Pad::X},          {55, Qt::Key_V, Pad::Y},
    {24, Qt::Key_Q, Pad::L},        {26, Qt::Key_E, Pad::R},          {36, Qt::Key_Return, Pad::Start},
    {23, Qt::Key_Tab, Pad::Select},
}};

// Shared by both lookups. No scan code or Qt key occurs twice in the table, so row order does not
// affect the result.
template <typename Matches>
std::optional<std::uint16_t> find(Matches matches) {
    const auto row = std::find_if(kKeys.begin(), kKeys.end(), matches);
    if (row == kKeys.end()) return std::nullopt;
    return row->mask;
}

}  // namespace

std::optional<std::uint16_t> padButtonForScanCode(std::uint32_t scanCode) {
    return find([scanCode](const KeyRow& row) { return row.scanCode == scanCode; });
}

std::optional<std::uint16_t> padButtonForQtKey(int key) {
    return find([key](const KeyRow& row) { return row.qtKey == key; });
}

// Looks through the held keys by mask, since several keys can hold the same button.
bool HeldPadKeys::isHeld(std::uint16_t mask) const {
    return std::any_of(held_.begin(), held_.end(), [mask](const auto& key) { return key.second == mask; });
}

std::optional<HeldPadKeys::Change> HeldPadKeys::press(std::uint32_t key, std::uint16_t mask) {
    if (held_.contains(key)) return std::nullopt;
    // Must be read before the key is stored, or the new key itself would make the button look held
    // and no press would ever be reported.
    const bool wasHeld = isHeld(mask);
    held_.emplace(key, mask);
    if (wasHeld) return std::nullopt;
    return Change{mask, true};
}

// The mask comes from the stored press. With A (38) and Left (113) both down, releasing 38 reports
// nothing and releasing 113 reports Left up. A key that was not held reports nothing.
std::optional<HeldPadKeys::Change> HeldPadKeys::release(std::uint32_t key) {
    const auto found = held_.find(key);
    if (found == held_.end()) return std::nullopt;
    // Copied out first, because erasing the entry ends the life of what the iterator points to.
    const std::uint16_t mask = found->second;
    held_.erase(found);
    if (isHeld(mask)) return std::nullopt;
    return Change{mask, false};
}

}  // namespace tolvane::app::consoles
