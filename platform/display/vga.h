// The VGA registers the system programs directly: the DAC with its PEL
// mask, the attribute controller's palette registers, the graphics
// controller and input status register 1. One struct holds the state; each
// port has a small handler that states the register it emulates.
#pragma once

#include <array>
#include <cstdint>

#include "display/adapter_config.h"

namespace pix {

// A DAC component keeps 6 bits; the picture shows it on 8 bits by repeating
// the top bits in the low ones, so 0 stays 0 and 63 becomes 255.
constexpr uint8_t rgb6_to_8(uint8_t v) {
    v &= 0x3F;
    return static_cast<uint8_t>((v << 2) | (v >> 4));
}

struct DacState {
    std::array<std::array<uint8_t, 3>, 256> rgb{}; // 6 bits per component
    uint8_t pel_mask = 0xFF;
    uint8_t read_index = 0;
    uint8_t write_index = 0;
    uint8_t read_component = 0; // 0 red, 1 green, 2 blue
    uint8_t write_component = 0;
    std::array<uint8_t, 3> write_latch{};
    bool read_mode = false; // the last index set was the read index
};

struct AttributeState {
    static constexpr int kRegisters = 0x15;
    std::array<uint8_t, kRegisters> regs{}; // 0..15 palette, 10h..14h control
    uint8_t index = 0;                      // bit 0-4 register, bit 5 palette address source
    bool expect_data = false;               // the flip-flop: false = next write is an index
};

struct GraphicsState {
    static constexpr int kRegisters = 9;
    std::array<uint8_t, kRegisters> regs{};
    uint8_t index = 0;
};

struct VgaRegisters {
    DacState dac;
    AttributeState attr;
    GraphicsState gc;
    bool retrace = false; // the vertical retrace bit as last read
};

// The registers as the adapter's BIOS leaves them: palette registers
// 0..15 identity, the graphics controller's mode register with bit 6 set in
// the 256-colour modes, the DAC from the static colours with a gray ramp
// between them.
void reset_vga(VgaRegisters& vga, AdapterKind kind);

// Port handlers. Ports not listed read as FFh and ignore writes.
uint8_t vga_in(VgaRegisters& vga, uint16_t port);
void vga_out(VgaRegisters& vga, uint16_t port, uint8_t value);

// The DAC entry that a framebuffer value selects: through the PEL mask, and
// on ega16 through the palette register the value names first.
uint8_t dac_entry_of(const VgaRegisters& vga, AdapterKind kind, uint8_t pixel);

} // namespace pix
