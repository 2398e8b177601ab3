// Line settings in terms of the host's terminal interface (termios).
#pragma once

#include <cstdint>
#include <optional>
#include <termios.h>

#include "pixplat/serial.h"

namespace pix {

// The termios speed for a rate in bits per second, or nothing for a rate
// the port does not offer.
std::optional<speed_t> speed_for_baud(uint32_t baud);
// The rate of a termios speed; 0 for one outside the table.
uint32_t baud_for_speed(speed_t speed);

// PIXSER_OK, PIXSER_EARG for a value outside its range, PIXSER_ESUPP for
// a speed outside the table.
int check_line(const PixSerialLine& line);

// Raw mode: no echo, no line editing, no translation of bytes, no signals,
// no flow control, reads that take whatever has arrived; the receiver on
// and the modem lines ignored (a scanner drives no carrier line).
void make_raw(termios& t);
// Puts a checked line into the record; everything else stays as make_raw
// left it. Received parity is not checked: bytes arrive as they came.
void apply_line(const PixSerialLine& line, speed_t speed, termios& t);
// The settings a record holds.
PixSerialLine line_of(const termios& t);
// True when the device kept every setting of the line (a host's
// tcsetattr succeeds when any part of a change took).
bool line_taken(const PixSerialLine& line, const termios& t);

} // namespace pix
