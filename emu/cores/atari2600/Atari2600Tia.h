#pragma once

#include <array>
#include <cstdint>

namespace zentaris::atari2600 {

inline constexpr int kScreenWidth = 160;
inline constexpr int kScreenHeight = 192;
inline constexpr int kClocksPerLine = 228;
inline constexpr int kLinesPerFrame = 262;
// The first visible colour clock of a line and the first visible scanline.
inline constexpr int kHorizontalBlank = 68;
inline constexpr int kFirstVisibleLine = 40;

// Object indices of the five movable objects.
namespace object {
inline constexpr int kPlayer0 = 0;
inline constexpr int kPlayer1 = 1;
inline constexpr int kMissile0 = 2;
inline constexpr int kMissile1 = 3;
inline constexpr int kBall = 4;
}  // namespace object

// The TIA as a dot renderer: its registers as written, the five object positions with their motion values,
// the collision latches and fire-button inputs, and the beam (scanline and colour clock). Each visible
// colour clock is decided on its own from the registers in force when it passes.
class Atari2600Tia {
public:
    // Registers, graphics, latches and beam to zero; players at 80 and 112.
    void power_on();
    // What a reset clears: colours, playfield, player graphics, VBLANK, latches, beam and WSYNC wait.
    void reset();

    std::uint8_t read(std::uint16_t address) const;
    // A register write (address and 0x3F).
    void write(std::uint16_t address, std::uint8_t value);

    // Draws the visible dots of the current scanline from colour clock `from` up to, not including, `to`.
    // `pixels` is the 160 by 192 RGBA picture.
    void draw(int from, int to, std::uint8_t* pixels);

    std::uint8_t vblank = 0;
    std::uint8_t colup0 = 0;
    std::uint8_t colup1 = 0;
    std::uint8_t colupf = 0;
    std::uint8_t colubk = 0;
    std::uint8_t ctrlpf = 0;
    std::uint8_t refp0 = 0;
    std::uint8_t refp1 = 0;
    std::uint8_t nusiz0 = 0;
    std::uint8_t nusiz1 = 0;
    std::uint8_t pf0 = 0;
    std::uint8_t pf1 = 0;
    std::uint8_t pf2 = 0;
    std::uint8_t grp0 = 0;
    std::uint8_t grp1 = 0;
    // HMP0, HMP1, HMM0, HMM1, HMBL as signed values -8 to 7, by object index.
    std::array<std::int8_t, 5> motion{};
    std::array<std::int32_t, 5> positions{};
    bool enam0 = false;
    bool enam1 = false;
    bool enabl = false;
    std::array<std::uint8_t, 8> collisions{};
    std::uint8_t inpt4 = 0x80;
    std::uint8_t inpt5 = 0x80;

    std::int32_t scanline = 0;
    std::int32_t colour_clock = 0;
    bool wsync = false;

private:
    int beam_column() const;
    bool playfield_at(int column) const;
};

}  // namespace zentaris::atari2600
