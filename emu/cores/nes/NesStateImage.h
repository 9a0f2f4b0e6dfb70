#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "emu/cores/nes/NesMachine.h"
#include "emu/cpu/mos6502/Mos6502.h"

namespace zentaris::nes {

// The NES save state: the 4,400-byte "ZTNE" image (processor registers, picture registers, RAM, name
// tables, OAM, palette) that older states consist of, followed by a "ZTNX" block with the cartridge's
// mapper, bank and mirroring registers and its CHR RAM, so that a state taken in a bank-switched game
// resumes in the right banks.
std::vector<std::uint8_t> write_state_image(const NesMachine& machine, const mos6502::Registers& cpu);

// Restores a state written by write_state_image or a bare 4,400-byte image (whose cartridge registers then
// stay as they are). Returns false and changes nothing when the bytes are no such state, or when their
// block describes another kind of cartridge (other mapper, CHR RAM where there is none).
bool read_state_image(std::span<const std::uint8_t> bytes, NesMachine& machine, mos6502::Registers& cpu);

}  // namespace zentaris::nes
