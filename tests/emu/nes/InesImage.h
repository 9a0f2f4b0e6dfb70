#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "emu/cores/nes/NesCore.h"

namespace zentaris::nes::testing {

// An iNES image whose every 16 KiB PRG bank is filled with its bank number (so a read tells which bank is
// mapped) and every 8 KiB CHR bank likewise, with the reset vector of the last bank pointing at `entry`.
struct InesImage {
    int prgBanks = 1;
    int chrBanks = 1;
    int mapper = 0;
    bool vertical = false;
    std::uint16_t entry = 0xC000;

    std::vector<std::uint8_t> bytes() const {
        std::vector<std::uint8_t> image = {0x4E,
                                           0x45,
                                           0x53,
                                           0x1A,
                                           static_cast<std::uint8_t>(prgBanks),
                                           static_cast<std::uint8_t>(chrBanks),
                                           static_cast<std::uint8_t>(((mapper & 0x0F) << 4) | (vertical ? 1 : 0)),
                                           static_cast<std::uint8_t>(mapper & 0xF0),
                                           0,
                                           0,
                                           0,
                                           0,
                                           0,
                                           0,
                                           0,
                                           0};
        for (int bank = 0; bank < prgBanks; ++bank) image.insert(image.end(), 16384, static_cast<std::uint8_t>(bank));
        const std::size_t lastBank = 16 + std::size_t(prgBanks - 1) * 16384;
        image[lastBank + 0x3FFC] = static_cast<std::uint8_t>(entry);
        image[lastBank + 0x3FFD] = static_cast<std::uint8_t>(entry >> 8);
        for (int bank = 0; bank < chrBanks; ++bank)
            image.insert(image.end(), 8192, static_cast<std::uint8_t>(0x40 + bank));
        return image;
    }

    std::unique_ptr<NesCore> load() const {
        auto core = NesCore::from_ines(bytes(), "Test");
        return core.ok() ? std::move(core.value()) : nullptr;
    }
};

// A core running `program` from 0x8000 on a one-bank NROM cartridge with CHR RAM, with its NMI handler at
// 0x9000.
inline std::unique_ptr<NesCore> coreWithProgram(const std::vector<std::uint8_t>& program,
                                                const std::vector<std::uint8_t>& nmiHandler = {0x40}) {
    std::vector<std::uint8_t> image = {0x4E, 0x45, 0x53, 0x1A, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    image.resize(16 + 16384, 0xEA);
    std::copy(program.begin(), program.end(), image.begin() + 16);
    image[16 + 0x3FFC] = 0x00;
    image[16 + 0x3FFD] = 0x80;
    image[16 + 0x3FFA] = 0x00;
    image[16 + 0x3FFB] = 0x90;
    std::copy(nmiHandler.begin(), nmiHandler.end(), image.begin() + 16 + 0x1000);
    return std::move(NesCore::from_ines(image, "Program").value());
}

}  // namespace zentaris::nes::testing
