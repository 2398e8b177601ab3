// The device control block (DCB) in terms of the serial core.
#pragma once

#include "pixplat/comm.h"
#include "pixplat/serial.h"

namespace pix {

// The line of a record; 0, or IE_BYTESIZE, IE_BAUDRATE or IE_DEFAULT for
// a value no port takes.
int line_of_dcb(const DCB& dcb, PixSerialLine& line);
// The record of a port's line.
DCB dcb_of_line(int id, const PixSerialLine& line);
// Parses "comN:rate,parity,data,stop" into the record's fields; false for
// a text of another form (the record is then unchanged).
bool parse_dcb_text(const char* def, DCB& dcb);

} // namespace pix
