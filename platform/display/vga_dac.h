// Handlers of the DAC ports (3C6h..3C9h); see vga_dac.cpp for the registers.
#pragma once

#include <cstdint>

#include "display/vga.h"

namespace pix {

uint8_t dac_read_pel_mask(const DacState& dac);
void dac_write_pel_mask(DacState& dac, uint8_t value);
void dac_write_read_index(DacState& dac, uint8_t value);
uint8_t dac_read_state(const DacState& dac);
void dac_write_write_index(DacState& dac, uint8_t value);
uint8_t dac_read_write_index(const DacState& dac);
uint8_t dac_read_data(DacState& dac);
void dac_write_data(DacState& dac, uint8_t value);

} // namespace pix
