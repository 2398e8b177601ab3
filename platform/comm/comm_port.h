// One open COM port: the serial core's port with what the comm API keeps
// beside it.
#pragma once

#include <cstdint>

#include "comm/serial_port.h"

namespace pix {

struct CommPort {
    SerialPort serial;
    // Input count of the last status query; -1 before the first.
    int last_in_count = -1;
    // CE_ flags gathered since the last status query.
    uint16_t errors = 0;
};

} // namespace pix
