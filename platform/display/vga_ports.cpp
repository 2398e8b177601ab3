// The attribute controller, the graphics controller, input status register
// 1 and the dispatch of every VGA port to its handler.
#include "display/static_colours.h"
#include "display/vga.h"
#include "display/vga_dac.h"

namespace pix {

namespace {

constexpr uint8_t kAttrModeControl = 0x10;
constexpr uint8_t kAttrPlaneEnable = 0x12;
constexpr uint8_t kGcMode = 5;
constexpr uint8_t kGcMisc = 6;
constexpr uint8_t kGcDontCare = 7;
constexpr uint8_t kGcBitMask = 8;

// 3C0h (W): Attribute Address/Data Register
//   The first write after a read of input status 1 selects a register
//   (bit 0-4 the register, bit 5 palette address source); the next write
//   sets it, and so on alternately. Palette registers (00h-0Fh) keep bit 0-5.
void attr_write(AttributeState& attr, uint8_t value) {
    if (!attr.expect_data) {
        attr.index = value & 0x3F;
    } else {
        uint8_t reg = attr.index & 0x1F;
        if (reg < AttributeState::kRegisters)
            attr.regs[reg] = reg < 16 ? (value & 0x3F) : value;
    }
    attr.expect_data = !attr.expect_data;
}

// 3C0h (R): the address last written to 3C0h.
uint8_t attr_read_index(const AttributeState& attr) {
    return attr.index;
}

// 3C1h (R): Attribute Data Read Register
//   the value of the register that 3C0h selects
uint8_t attr_read_data(const AttributeState& attr) {
    uint8_t reg = attr.index & 0x1F;
    return reg < AttributeState::kRegisters ? attr.regs[reg] : 0xFF;
}

// 3CEh (R/W): Graphics Controller Address Register
//   bit 0-3  the register that 3CFh reads and writes
// 3CFh (R/W): Graphics Controller Data Register
//   register 5, the Graphics Mode Register: bit 6 256-colour shift mode
uint8_t gc_read_data(const GraphicsState& gc) {
    return gc.index < GraphicsState::kRegisters ? gc.regs[gc.index] : 0xFF;
}
void gc_write_data(GraphicsState& gc, uint8_t value) {
    if (gc.index < GraphicsState::kRegisters)
        gc.regs[gc.index] = value;
}

// 3DAh (R): Input Status #1 Register (3BAh at the monochrome base)
//   bit 3  vertical retrace; the emulation has no beam, so the bit changes
//          on every read and a wait for the start of a retrace ends at once
//   bit 0  display disabled (set together with bit 3)
//   Reading it resets the attribute controller's flip-flop to the address.
uint8_t read_input_status(VgaRegisters& vga) {
    vga.attr.expect_data = false;
    vga.retrace = !vga.retrace;
    return vga.retrace ? 0x09 : 0x00;
}

} // namespace

void reset_vga(VgaRegisters& vga, AdapterKind kind) {
    vga = VgaRegisters{};
    for (int i = 0; i < 16; ++i)
        vga.attr.regs[i] = static_cast<uint8_t>(i);
    vga.attr.regs[kAttrModeControl] = kind == AdapterKind::Ega16 ? 0x01 : 0x41;
    vga.attr.regs[kAttrPlaneEnable] = 0x0F;

    vga.gc.regs[kGcMode] = kind == AdapterKind::Ega16 ? 0x00 : 0x40;
    vga.gc.regs[kGcMisc] = 0x05;
    vga.gc.regs[kGcDontCare] = 0x0F;
    vga.gc.regs[kGcBitMask] = 0xFF;

    for (int i = 0; i < 256; ++i) {
        uint8_t level = static_cast<uint8_t>((i * 63 + 127) / 255);
        vga.dac.rgb[i] = {level, level, level};
    }
    for (const StaticColour& c : static_colours(kind))
        vga.dac.rgb[c.index] = {static_cast<uint8_t>(c.r >> 2), static_cast<uint8_t>(c.g >> 2),
                                static_cast<uint8_t>(c.b >> 2)};
}

uint8_t vga_in(VgaRegisters& vga, uint16_t port) {
    switch (port) {
    case 0x3C0:
        return attr_read_index(vga.attr);
    case 0x3C1:
        return attr_read_data(vga.attr);
    case 0x3C6:
        return dac_read_pel_mask(vga.dac);
    case 0x3C7:
        return dac_read_state(vga.dac);
    case 0x3C8:
        return dac_read_write_index(vga.dac);
    case 0x3C9:
        return dac_read_data(vga.dac);
    case 0x3CE:
        return vga.gc.index;
    case 0x3CF:
        return gc_read_data(vga.gc);
    case 0x3BA:
    case 0x3DA:
        return read_input_status(vga);
    default:
        return 0xFF;
    }
}

void vga_out(VgaRegisters& vga, uint16_t port, uint8_t value) {
    switch (port) {
    case 0x3C0:
        attr_write(vga.attr, value);
        break;
    case 0x3C6:
        dac_write_pel_mask(vga.dac, value);
        break;
    case 0x3C7:
        dac_write_read_index(vga.dac, value);
        break;
    case 0x3C8:
        dac_write_write_index(vga.dac, value);
        break;
    case 0x3C9:
        dac_write_data(vga.dac, value);
        break;
    case 0x3CE:
        vga.gc.index = value & 0x0F;
        break;
    case 0x3CF:
        gc_write_data(vga.gc, value);
        break;
    default:
        break;
    }
}

uint8_t dac_entry_of(const VgaRegisters& vga, AdapterKind kind, uint8_t pixel) {
    // The attribute controller's output is 6 bits; the colour select
    // register (14h) is kept but not applied.
    uint8_t entry = kind == AdapterKind::Ega16 ? vga.attr.regs[pixel & 0x0F] : pixel;
    return entry & vga.dac.pel_mask;
}

} // namespace pix
