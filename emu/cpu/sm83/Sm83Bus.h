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
    // STOP asks the machine to switch its clock speed. Returns true when a switch was armed and has been
    // made (the processor then runs on); false leaves STOP to halt as HALT does.
    virtual bool switch_speed() { return false; }
};

}  // namespace zentaris::sm83
