/*
 * Translates line settings into termios records and back. A change passes through check_line,
 * make_raw and apply_line before it goes to the device; the record read back is then decoded by
 * line_of, so line_taken can compare settings instead of raw bits. One speed table serves both
 * directions, which keeps the set of accepted rates and the set of reported rates the same.
 */
#include "comm/serial_line.h"

#include <array>

namespace pix {

namespace {

struct SpeedEntry {
    uint32_t baud;
    speed_t speed;
};

constexpr std::array<SpeedEntry, 17> kSpeeds{{
    {50, B50},
    {75, B75},
    {110, B110},
    {134, B134},
    {150, B150},
    {200, B200},
    {300, B300},
    {600, B600},
    {1200, B1200},
    {1800, B1800},
    {2400, B2400},
    {4800, B4800},
    {9600, B9600},
    {19200, B19200},
    {38400, B38400},
    {57600, B57600},
    {115200, B115200},
}};

// With CMSPAR the parity bit is constant: PARODD then selects mark (1), and its absence space (0).
constexpr tcflag_t kParityBits = PARENB | PARODD | CMSPAR;

tcflag_t parity_bits(uint8_t parity) {
    switch (parity) {
    case PIXSER_PARITY_ODD:
        return PARENB | PARODD;
    case PIXSER_PARITY_EVEN:
        return PARENB;
    case PIXSER_PARITY_MARK:
        return PARENB | CMSPAR | PARODD;
    case PIXSER_PARITY_SPACE:
        return PARENB | CMSPAR;
    default:
        return 0;
    }
}

tcflag_t size_bits(uint8_t data_bits) {
    switch (data_bits) {
    case 5:
        return CS5;
    case 6:
        return CS6;
    case 7:
        return CS7;
    default:
        return CS8;
    }
}

} // namespace

std::optional<speed_t> speed_for_baud(uint32_t baud) {
    for (const SpeedEntry& e : kSpeeds) {
        if (e.baud == baud)
            return e.speed;
    }
    return std::nullopt;
}

// A speed outside the table, such as B0, gives 0, which check_line would refuse as a rate.
uint32_t baud_for_speed(speed_t speed) {
    for (const SpeedEntry& e : kSpeeds) {
        if (e.speed == speed)
            return e.baud;
    }
    return 0;
}

int check_line(const PixSerialLine& line) {
    if (line.data_bits < 5 || line.data_bits > 8)
        return PIXSER_EARG;
    if (line.parity > PIXSER_PARITY_SPACE)
        return PIXSER_EARG;
    if (line.stop_bits != 1 && line.stop_bits != 2)
        return PIXSER_EARG;
    // The speed comes last, so 9 data bits at an unlisted rate give PIXSER_EARG, not PIXSER_ESUPP.
    if (!speed_for_baud(line.baud))
        return PIXSER_ESUPP;
    return PIXSER_OK;
}

void make_raw(termios& t) {
    cfmakeraw(&t);
    // cfmakeraw clears IXON but leaves IXOFF, IXANY and INPCK as the previous user of the device
    // set them.
    t.c_iflag &= ~(IXON | IXOFF | IXANY | INPCK);
    t.c_cflag &= ~CRTSCTS;
    t.c_cflag |= CLOCAL | CREAD;
    // Reads take what has arrived: with O_NONBLOCK an empty device answers
    // EAGAIN, and a read of 0 bytes means the device hung up.
    t.c_cc[VMIN] = 1;
    t.c_cc[VTIME] = 0;
}

void apply_line(const PixSerialLine& line, speed_t speed, termios& t) {
    cfsetispeed(&t, speed);
    cfsetospeed(&t, speed);
    // The old bits must go first: CS8 contains the bits of CS7, so adding CS7 to the CS8 left by
    // make_raw would still mean 8 data bits.
    t.c_cflag &= ~(CSIZE | kParityBits | CSTOPB);
    t.c_cflag |= size_bits(line.data_bits) | parity_bits(line.parity);
    if (line.stop_bits == 2)
        t.c_cflag |= CSTOPB;
    t.c_iflag &= ~(IXON | IXOFF | IXANY);
    if (line.xon_out)
        t.c_iflag |= IXON;
    if (line.xon_in)
        t.c_iflag |= IXOFF;
    t.c_cc[VSTART] = static_cast<cc_t>(line.xon_char);
    t.c_cc[VSTOP] = static_cast<cc_t>(line.xoff_char);
}

PixSerialLine line_of(const termios& t) {
    PixSerialLine line{};
    // The output speed stands for both directions, as apply_line sets the two alike.
    line.baud = baud_for_speed(cfgetospeed(&t));
    switch (t.c_cflag & CSIZE) {
    case CS5:
        line.data_bits = 5;
        break;
    case CS6:
        line.data_bits = 6;
        break;
    case CS7:
        line.data_bits = 7;
        break;
    default:
        line.data_bits = 8;
        break;
    }
    const tcflag_t parity = t.c_cflag & kParityBits;
    // PARODD and CMSPAR mean nothing without PARENB, so leftovers of them still read as no parity.
    if (!(parity & PARENB))
        line.parity = PIXSER_PARITY_NONE;
    else if (parity & CMSPAR)
        line.parity = (parity & PARODD) ? PIXSER_PARITY_MARK : PIXSER_PARITY_SPACE;
    else
        line.parity = (parity & PARODD) ? PIXSER_PARITY_ODD : PIXSER_PARITY_EVEN;
    line.stop_bits = (t.c_cflag & CSTOPB) ? 2 : 1;
    line.xon_out = (t.c_iflag & IXON) ? 1 : 0;
    line.xon_in = (t.c_iflag & IXOFF) ? 1 : 0;
    line.xon_char = t.c_cc[VSTART];
    line.xoff_char = t.c_cc[VSTOP];
    return line;
}

// Flow control flags are reduced to 0 or 1 before comparing, since line_of yields only those: an
// xon_out of 5 matches a record with IXON set.
bool line_taken(const PixSerialLine& line, const termios& t) {
    const PixSerialLine now = line_of(t);
    return now.baud == line.baud && now.data_bits == line.data_bits && now.parity == line.parity &&
           now.stop_bits == line.stop_bits && now.xon_out == (line.xon_out ? 1 : 0) &&
           now.xon_in == (line.xon_in ? 1 : 0);
}

} // namespace pix
