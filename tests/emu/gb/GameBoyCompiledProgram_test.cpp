/*
 * Builds a C program with the SDCC toolchain, runs it on the emulated machine and compares its
 * results with the same arithmetic done on the host. The program leaves its results in work RAM
 * from 0xD000 on, followed by a marker byte, and the test steps frames until that marker appears.
 * A mismatch in one field points at the kind of arithmetic that went wrong, such as division,
 * signed math or 32-bit addition.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <memory>
#include <vector>

#include "emu/cores/gb/GameBoyCore.h"
#include "tests/support/RunTool.h"
#include "tests/support/TempDir.h"

namespace zentaris::gb {
namespace {

using tolvane::testing::runTool;

// What fixtures/workload.c computes, computed here natively with the same integer widths.
struct Expected {
    std::uint32_t crc = 0;
    std::uint16_t quotient_sum = 0;
    std::uint16_t remainder_sum = 0;
    std::int16_t signed_mix = 0;
    std::uint32_t fibonacci = 0;
    std::array<std::uint8_t, 64> sorted{};
};

// The casts back to 16 bits after each step are what keep the host's wider int from giving other
// results than a 16-bit target.
Expected compute_natively() {
    Expected e;
    std::array<std::uint8_t, 256> buffer{};
    std::uint16_t seed = 0x1234;
    for (auto& byte : buffer) {
        // The generator wraps modulo 65536: 0x1234 leads to 0x295D, whose high byte 0x29 is the
        // first in the buffer.
        seed = static_cast<std::uint16_t>(seed * 25173U + 13849U);
        byte = static_cast<std::uint8_t>(seed >> 8);
    }
    std::uint32_t crc = 0xFFFFFFFFU;
    for (std::uint8_t byte : buffer) {
        crc ^= byte;
        // Bitwise CRC-32 in its reflected form, lowest bit first, with the inversion after the
        // loop.
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 1) != 0 ? (crc >> 1) ^ 0xEDB88320U : crc >> 1;
    }
    e.crc = ~crc;
    for (std::uint32_t i = 1; i <= 200; ++i) {
        // The product wraps from i = 97 on: 97 * 97 * 7 = 65863 becomes 327, and 327 / 100 adds 3
        // to the quotients and 27 to the remainders.
        const auto product = static_cast<std::uint16_t>(i * i * 7U);
        const auto divisor = static_cast<std::uint16_t>(i + 3U);
        e.quotient_sum = static_cast<std::uint16_t>(e.quotient_sum + product / divisor);
        e.remainder_sum = static_cast<std::uint16_t>(e.remainder_sum + product % divisor);
    }
    for (int k = -50; k < 50; k += 7) {
        // Division truncates toward zero and % takes the sign of k. For k = -43 the term is -111,
        // so 333 is added and then -3 subtracted, 336 in total.
        const auto term = static_cast<std::int16_t>(k * 13 / 5);
        e.signed_mix = static_cast<std::int16_t>(e.signed_mix + (term < 0 ? -term * 3 : term) - (k % 4));
    }
    std::uint32_t a = 0;
    std::uint32_t b = 1;
    // Ends with the 60th Fibonacci number modulo 2^32; the values stop fitting from the 48th on.
    for (int n = 0; n < 60; ++n) {
        const std::uint32_t next = a + b;
        a = b;
        b = next;
    }
    e.fibonacci = a;
    std::copy_n(buffer.begin() + 100, 64, e.sorted.begin());
    std::sort(e.sorted.begin(), e.sorted.end());
    return e;
}

std::vector<std::uint8_t> build_workload_rom(const tolvane::testing::TempDir& dir) {
    std::filesystem::copy_file(std::filesystem::path(TOLVANE_SOURCE_DIR) / "tests/emu/gb/fixtures/workload.c",
                               dir.path() / "workload.c");
    // Checked with EXPECT because ASSERT needs a void function; the caller's size check stops the
    // test after a failed build.
    EXPECT_EQ(runTool({"sdcc", "-msm83", "--data-loc", "0xC000", "workload.c", "-o", "workload.ihx"}, dir.path()), 0);
    EXPECT_EQ(runTool({"makebin", "-Z", "workload.ihx", "workload.gb"}, dir.path()), 0);
    const std::string bytes = tolvane::testing::readFile(dir.path() / "workload.gb");
    return {bytes.begin(), bytes.end()};
}

TEST(GameBoyCompiledProgram, SdccBuiltWorkloadComputesWhatTheHostComputes) {
    tolvane::testing::TempDir dir;
    const auto rom = build_workload_rom(dir);
    ASSERT_EQ(rom.size(), 32768U);
    auto loaded = GameBoyCore::from_rom(rom, "workload");
    ASSERT_TRUE(loaded.ok());
    auto& core = *loaded.value();
    GameBoyMachine& machine = core.machine();
    constexpr std::uint16_t kOut = 0xD000;
    // 0xD000 plus 78 result bytes puts the marker at 0xD04E.
    constexpr std::uint16_t kDone = kOut + 4 + 2 + 2 + 2 + 4 + 64;
    // The frame limit ends the test when the program hangs.
    for (int frame = 0; frame < 300 && machine.read(kDone) != 0xA5; ++frame) core.step_frame();
    ASSERT_EQ(machine.read(kDone), 0xA5) << "the program did not finish";

    auto u16 = [&](std::uint16_t at) {
        return static_cast<std::uint16_t>(machine.read(at) | machine.read(at + 1) << 8);
    };
    auto u32 = [&](std::uint16_t at) {
        // The high half is widened before the shift, since a value of 0x8000 or more would
        // overflow a signed int.
        return static_cast<std::uint32_t>(u16(at) | static_cast<std::uint32_t>(u16(at + 2)) << 16);
    };
    const Expected e = compute_natively();
    EXPECT_EQ(u32(kOut), e.crc);
    EXPECT_EQ(u16(kOut + 4), e.quotient_sum);
    EXPECT_EQ(u16(kOut + 6), e.remainder_sum);
    // Back to signed, so that a stored 0xFFFF would compare as -1.
    EXPECT_EQ(static_cast<std::int16_t>(u16(kOut + 8)), e.signed_mix);
    EXPECT_EQ(u32(kOut + 10), e.fibonacci);
    for (int i = 0; i < 64; ++i) EXPECT_EQ(machine.read(static_cast<std::uint16_t>(kOut + 14 + i)), e.sorted[i]) << i;
}

}  // namespace
}  // namespace zentaris::gb
