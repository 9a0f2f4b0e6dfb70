#pragma once

#include <cstdint>

namespace zentaris::sm83 {

// What the processor sees of the machine around it: the 16-bit address space and the interrupt lines.
class Sm83Bus {
public:
    virtual ~Sm83Bus() = default;

    virtual std::uint8_t read(std::uint16_t address) = 0;
    virtual void write(std::uint16_t address, std::uint8_t value) = 0;

    // Requested and enabled interrupts (IF and IE), bits 0 to 4.
    virtual std::uint8_t pending_interrupts() = 0;
    // Clears the request bit of the interrupt being served.
    virtual void acknowledge_interrupt(int bit) = 0;
};

}  // namespace zentaris::sm83
