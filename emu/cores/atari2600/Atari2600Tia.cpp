/*
 * Draws the picture dot by dot from the registers as they stand when the beam passes, so a write
 * in the middle of a line changes only the dots after it. write stores register values and handles
 * the strobes, which act on the beam, positions or latches whatever the value written. draw
 * combines playfield and objects into one colour for each dot and sets collision latches on the
 * way, which read later returns. The machine moves colour_clock after each draw call; draw itself
 * does not.
 */
#include "emu/cores/atari2600/Atari2600Tia.h"

#include <algorithm>

#include "emu/cores/atari2600/Atari2600Palette.h"

namespace zentaris::atari2600 {

namespace {

// Whether a player's graphics cover `column`. Sizes 5 and 7 stretch the one copy to double and quadruple
// width; the other sizes draw a single copy of normal width.
bool player_at(std::uint8_t graphics, std::uint8_t size, std::uint8_t reflect, std::int32_t position, int column) {
    if (graphics == 0) return false;
    const int mode = size & 7;
    const int scale = mode == 5 ? 2 : mode == 7 ? 4 : 1;
    const int distance = column - position;
    if (distance < 0 || distance >= 8 * scale) return false;
    // Each graphics bit covers `scale` dots, and bit 7 is leftmost unless reflected. At quadruple
    // width, distance 31 gives index 7, which is bit 0, or bit 7 when reflected.
    const int index = (distance / scale) & 7;
    const int bit = (reflect & 0x08) != 0 ? index : 7 - index;
    return (graphics >> bit & 1) != 0;
}

bool two_dot_object_at(bool enabled, std::int32_t position, int column) {
    return enabled && column - position >= 0 && column - position < 2;
}

}  // namespace

void Atari2600Tia::power_on() {
    *this = Atari2600Tia{};
    positions[object::kPlayer0] = 80;
    positions[object::kPlayer1] = 112;
}

// Positions, motion, sizes, reflections and the missile and ball enables keep their values.
void Atari2600Tia::reset() {
    vblank = colup0 = colup1 = colupf = colubk = ctrlpf = 0;
    pf0 = pf1 = pf2 = grp0 = grp1 = 0;
    collisions.fill(0);
    inpt4 = 0x80;
    inpt5 = 0x80;
    scanline = 0;
    colour_clock = 0;
    wsync = false;
}

std::uint8_t Atari2600Tia::read(std::uint16_t address) const {
    const int reg = address & 0x0F;
    if (reg < 8) return collisions[reg];
    if (reg == 0x0C) return inpt4;
    if (reg == 0x0D) return inpt5;
    return 0;
}

// A strobe at clock 148 gives column 80; one during the horizontal blank gives column 0.
int Atari2600Tia::beam_column() const { return std::clamp(colour_clock - kHorizontalBlank, 0, kScreenWidth - 1); }

void Atari2600Tia::write(std::uint16_t address, std::uint8_t value) {
    const int reg = address & 0x3F;
    switch (reg) {
    case 0x00:
        // The threshold lets a program write VSYNC again on the first lines of a picture without
        // restarting it.
        if ((value & 0x02) != 0 && scanline > 100) scanline = 0;
        break;
    case 0x01: vblank = value; break;
    case 0x02: wsync = true; break;
    // The line starts over and is not counted as completed, which is why run_frame needs its cycle
    // limit.
    case 0x03: colour_clock = 0; break;
    case 0x04: nusiz0 = value; break;
    case 0x05: nusiz1 = value; break;
    case 0x06: colup0 = value; break;
    case 0x07: colup1 = value; break;
    case 0x08: colupf = value; break;
    case 0x09: colubk = value; break;
    case 0x0A: ctrlpf = value; break;
    case 0x0B: refp0 = value; break;
    case 0x0C: refp1 = value; break;
    case 0x0D: pf0 = value; break;
    case 0x0E: pf1 = value; break;
    case 0x0F: pf2 = value; break;
    case 0x10:
    case 0x11:
    case 0x12:
    case 0x13:
    case 0x14: positions[reg - 0x10] = beam_column(); break;
    case 0x1B: grp0 = value; break;
    case 0x1C: grp1 = value; break;
    case 0x1D: enam0 = (value & 0x02) != 0; break;
    case 0x1E: enam1 = (value & 0x02) != 0; break;
    case 0x1F: enabl = (value & 0x02) != 0; break;
    case 0x20:
    case 0x21:
    case 0x22:
    case 0x23:
    // The upper four bits are a signed number: 0x70 gives 7 and 0x80 gives -8.
    case 0x24: motion[reg - 0x20] = static_cast<std::int8_t>(static_cast<std::int8_t>(value) >> 4); break;
    case 0x2A:
        // Positive motion moves left. The remainder of a negative number is negative in C++, hence
        // the added width: position 3 with motion 7 gives -4, which wraps to 156.
        for (int i = 0; i < 5; ++i)
            positions[i] = ((positions[i] - motion[i]) % kScreenWidth + kScreenWidth) % kScreenWidth;
        break;
    case 0x2B: motion.fill(0); break;
    case 0x2C: collisions.fill(0); break;
    default: break;  // sound, vertical delay and missile-to-player resets
    }
}

bool Atari2600Tia::playfield_at(int column) const {
    // The line has 40 cells of 4 dots, and the right half reuses cells 0 to 19. Column 80 is cell
    // 20: mirrored it becomes 19 (pf2 bit 7), repeated it becomes 0 (pf0 bit 4). pf1 runs from bit
    // 7 down, the other two upwards.
    int p = column / 4;
    if (column >= 80) p = (ctrlpf & 0x01) != 0 ? 39 - p : p - 20;
    if (p < 4) return (pf0 >> (p + 4) & 1) != 0;
    if (p < 12) return (pf1 >> (11 - p) & 1) != 0;
    return (pf2 >> (p - 12) & 1) != 0;
}

void Atari2600Tia::draw(int from, int to, std::uint8_t* pixels) {
    const int row = scanline - kFirstVisibleLine;
    if (row < 0 || row >= kScreenHeight) return;
    from = std::max(from, kHorizontalBlank);
    to = std::min(to, kClocksPerLine);
    // Four bytes a dot: scanline 41 at clock 70 is row 1, column 2, so byte (160 + 2) * 4 = 648.
    std::uint8_t* out = pixels + (static_cast<std::size_t>(row) * kScreenWidth + (from - kHorizontalBlank)) * 4;
    for (int clock = from; clock < to; ++clock, out += 4) {
        std::uint32_t rgb = 0;
        // While VBLANK bit 1 is set, dots are black and no collisions are latched.
        if ((vblank & 0x02) == 0) {
            const int c = clock - kHorizontalBlank;
            const bool pf = playfield_at(c);
            const bool p0 = player_at(grp0, nusiz0, refp0, positions[object::kPlayer0], c);
            const bool p1 = player_at(grp1, nusiz1, refp1, positions[object::kPlayer1], c);
            const bool m0 = two_dot_object_at(enam0, positions[object::kMissile0], c);
            const bool m1 = two_dot_object_at(enam1, positions[object::kMissile1], c);
            const bool bl = two_dot_object_at(enabl, positions[object::kBall], c);
            if (pf && p0) collisions[2] |= 0x80;
            if (pf && p1) collisions[3] |= 0x80;
            if (p0 && p1) collisions[7] |= 0x80;
            const bool playfield_first = (ctrlpf & 0x04) != 0;
            std::uint8_t colour;
            // The front object wins: normally player 0, missile 0, player 1 or missile 1,
            // playfield or ball, then background. With ctrlpf bit 2 set, playfield and ball move
            // to the front.
            if (p0) {
                colour = playfield_first && (pf || bl) ? colupf : colup0;
            } else if (!playfield_first) {
                colour = m0 ? colup0 : (p1 || m1) ? colup1 : (pf || bl) ? colupf : colubk;
            } else {
                colour = (pf || bl) ? colupf : m0 ? colup0 : (p1 || m1) ? colup1 : colubk;
            }
            rgb = ntsc_colour(colour);
        }
        out[0] = static_cast<std::uint8_t>(rgb >> 16);
        out[1] = static_cast<std::uint8_t>(rgb >> 8);
        out[2] = static_cast<std::uint8_t>(rgb);
        out[3] = 255;
    }
}

}  // namespace zentaris::atari2600
