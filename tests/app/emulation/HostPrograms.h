#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/RunTool.h"

namespace tolvane::testing {

// A one-bank NROM program with CHR RAM: it enables the background and, in every vertical blank, counts a
// frame and writes the count into the universal background colour, so every frame differs from the last and
// the picture tells which frame the machine is at.
inline std::vector<std::uint8_t> nesColourCycleProgram() {
    std::vector<std::uint8_t> image = {'N', 'E', 'S', 0x1A, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    image.resize(16 + 16384, 0xEA);
    const std::vector<std::uint8_t> reset = {
        0x78,              // sei
        0xD8,              // cld
        0xA2, 0xFF,        // ldx #$ff
        0x9A,              // txs
        0x2C, 0x02, 0x20,  // wait1: bit $2002
        0x10, 0xFB,        //        bpl wait1
        0x2C, 0x02, 0x20,  // wait2: bit $2002
        0x10, 0xFB,        //        bpl wait2
        0xA9, 0x00,        // lda #0
        0x85, 0x00,        // sta frame
        0xA9, 0x0A,        // lda #%00001010: background on, left column too
        0x8D, 0x01, 0x20,  // sta PPUMASK
        0xA9, 0x80,        // lda #%10000000: NMI on
        0x8D, 0x00, 0x20,  // sta PPUCTRL
        0x4C, 0x1D, 0x80,  // forever: jmp forever
    };
    const std::vector<std::uint8_t> nmi = {
        0xE6, 0x00,        // inc frame
        0xAD, 0x02, 0x20,  // lda PPUSTATUS (address latch)
        0xA9, 0x3F,        // lda #$3f
        0x8D, 0x06, 0x20,  // sta PPUADDR
        0xA9, 0x00,        // lda #$00
        0x8D, 0x06, 0x20,  // sta PPUADDR
        0xA5, 0x00,        // lda frame
        0x29, 0x3F,        // and #$3f
        0x8D, 0x07, 0x20,  // sta PPUDATA: universal background colour
        0xA9, 0x00,        // lda #0
        0x8D, 0x05, 0x20,  // sta PPUSCROLL
        0x8D, 0x05, 0x20,  // sta PPUSCROLL
        0xA9, 0x80,        // lda #$80
        0x8D, 0x00, 0x20,  // sta PPUCTRL
        0x40,              // rti
    };
    std::copy(reset.begin(), reset.end(), image.begin() + 16);
    std::copy(nmi.begin(), nmi.end(), image.begin() + 16 + 0x1000);
    const auto vector = [&image](std::size_t at, std::uint16_t address) {
        image[16 + at] = static_cast<std::uint8_t>(address);
        image[16 + at + 1] = static_cast<std::uint8_t>(address >> 8);
    };
    vector(0x3FFA, 0x9000);  // NMI
    vector(0x3FFC, 0x8000);  // reset
    vector(0x3FFE, 0x8000);  // IRQ
    return image;
}

// Writes `bytes` to `file`, making the folders it lies in.
inline std::filesystem::path writeFile(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return file;
}

// A Game Boy Advance program that plays a 440 Hz square wave on sound channel 2 for ever, assembled and
// linked with binutils for ARM. Returns the ROM's path, empty when the tools fail.
inline std::filesystem::path assembleGbaSquareWave(const std::filesystem::path& folder) {
    const std::string source = R"(
        .arm
        .global _start
_start:
        b main
        .fill 188, 1, 0
main:
        ldr r0, =0x04000000
        mov r1, #0x80           @ master sound on
        strh r1, [r0, #0x84]
        ldr r1, =0x2277         @ DMG channels at volume 7, channel 2 on both sides
        strh r1, [r0, #0x80]
        mov r1, #2              @ DMG mix at 100 %
        strh r1, [r0, #0x82]
        ldr r1, =0xF080         @ channel 2: 50 % duty, envelope at 15 without decay
        strh r1, [r0, #0x68]
        ldr r1, =0x86D6         @ 131072 / (2048 - 1750) = 440 Hz, restart
        strh r1, [r0, #0x6C]
forever:
        b forever
        .ltorg
)";
    std::ofstream(folder / "square.s") << source;
    if (runTool({"arm-none-eabi-as", "-o", "square.o", "square.s"}, folder) != 0) return {};
    if (runTool({"arm-none-eabi-ld", "-Ttext=0x08000000", "-o", "square.elf", "square.o"}, folder) != 0) return {};
    if (runTool({"arm-none-eabi-objcopy", "-O", "binary", "square.elf", "Square.gba"}, folder) != 0) return {};
    std::filesystem::resize_file(folder / "Square.gba", 4096);
    return folder / "Square.gba";
}

}  // namespace tolvane::testing
