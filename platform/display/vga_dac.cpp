// The DAC ports, 3C6h to 3C9h.
#include "display/vga_dac.h"

namespace pix {

// 3C6h (R/W): PEL Mask Register
//   bit 0-7  ANDed with every pixel value before it selects a DAC entry
uint8_t dac_read_pel_mask(const DacState& dac) {
    return dac.pel_mask;
}
void dac_write_pel_mask(DacState& dac, uint8_t value) {
    dac.pel_mask = value;
}

// 3C7h (W): DAC Address Read Mode Register
//   bit 0-7  the entry that the next three reads of 3C9h return
void dac_write_read_index(DacState& dac, uint8_t value) {
    dac.read_index = value;
    dac.read_component = 0;
    dac.read_mode = true;
}

// 3C7h (R): DAC State Register
//   bit 0-1  00 the DAC is in write mode (3C8h last written), 11 in read mode
uint8_t dac_read_state(const DacState& dac) {
    return dac.read_mode ? 0x03 : 0x00;
}

// 3C8h (R/W): DAC Address Write Mode Register
//   bit 0-7  the entry that the next three writes of 3C9h set
void dac_write_write_index(DacState& dac, uint8_t value) {
    dac.write_index = value;
    dac.write_component = 0;
    dac.read_mode = false;
}
uint8_t dac_read_write_index(const DacState& dac) {
    return dac.write_index;
}

// 3C9h (R/W): DAC Data Register
//   bit 0-5  Color value; red, green and blue in turn. A write keeps the low
//            6 bits and the entry changes when its blue value arrives; after
//            the third access of either direction the index advances.
uint8_t dac_read_data(DacState& dac) {
    uint8_t value = dac.rgb[dac.read_index][dac.read_component];
    if (++dac.read_component == 3) {
        dac.read_component = 0;
        ++dac.read_index;
    }
    return value;
}
void dac_write_data(DacState& dac, uint8_t value) {
    dac.write_latch[dac.write_component] = value & 0x3F;
    if (++dac.write_component == 3) {
        dac.rgb[dac.write_index] = dac.write_latch;
        dac.write_component = 0;
        ++dac.write_index;
    }
}

} // namespace pix
