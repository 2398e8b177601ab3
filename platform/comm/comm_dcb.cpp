#include "comm/comm_dcb.h"

#include <cctype>
#include <cstdint>

#include "comm/comm_names.h"
#include "comm/serial_line.h"

namespace pix {

int line_of_dcb(const DCB& dcb, PixSerialLine& line) {
    line = PixSerialLine{};
    if (dcb.ByteSize < 5 || dcb.ByteSize > 8)
        return IE_BYTESIZE;
    if (!speed_for_baud(dcb.BaudRate))
        return IE_BAUDRATE;
    if (dcb.Parity > SPACEPARITY)
        return IE_DEFAULT;
    // A line has one or two stop bits; the half bit of ONE5STOPBITS exists
    // only on some UARTs with 5-bit bytes and no host offers it.
    if (dcb.StopBits != ONESTOPBIT && dcb.StopBits != TWOSTOPBITS)
        return IE_DEFAULT;
    line.baud = dcb.BaudRate;
    line.data_bits = dcb.ByteSize;
    // The parity codes of a DCB and of the serial core are the same five.
    line.parity = dcb.Parity;
    line.stop_bits = dcb.StopBits == TWOSTOPBITS ? 2 : 1;
    line.xon_out = dcb.fOutX ? 1 : 0;
    line.xon_in = dcb.fInX ? 1 : 0;
    line.xon_char = dcb.XonChar;
    line.xoff_char = dcb.XoffChar;
    return 0;
}

DCB dcb_of_line(int id, const PixSerialLine& line) {
    DCB dcb{};
    dcb.Id = static_cast<BYTE>(id);
    dcb.BaudRate = line.baud;
    dcb.ByteSize = line.data_bits;
    dcb.Parity = line.parity;
    dcb.StopBits = line.stop_bits == 2 ? TWOSTOPBITS : ONESTOPBIT;
    dcb.fOutX = line.xon_out;
    dcb.fInX = line.xon_in;
    dcb.XonChar = line.xon_char;
    dcb.XoffChar = line.xoff_char;
    return dcb;
}

namespace {

// Reads a definition such as "com1:9600,N,8,2" from left to right; blanks
// may follow the colon and surround the commas.
class DcbText {
  public:
    explicit DcbText(const char* text) : p_(text) {}

    void skip_blanks() {
        while (*p_ == ' ' || *p_ == '\t')
            ++p_;
    }
    bool at_end() {
        skip_blanks();
        return *p_ == '\0';
    }
    bool take(char c) {
        if (std::toupper(static_cast<unsigned char>(*p_)) != c)
            return false;
        ++p_;
        return true;
    }
    bool take_word(const char* word) {
        const char* start = p_;
        for (; *word != '\0'; ++word) {
            if (!take(*word)) {
                p_ = start;
                return false;
            }
        }
        return true;
    }
    bool comma() {
        skip_blanks();
        if (!take(','))
            return false;
        skip_blanks();
        return true;
    }
    // A decimal number of 1 to max_digits digits.
    bool number(unsigned max_digits, uint32_t& value) {
        value = 0;
        unsigned digits = 0;
        while (std::isdigit(static_cast<unsigned char>(*p_))) {
            if (++digits > max_digits)
                return false;
            value = value * 10 + static_cast<uint32_t>(*p_ - '0');
            ++p_;
        }
        return digits > 0;
    }

  private:
    const char* p_;
};

} // namespace

bool parse_dcb_text(const char* def, DCB& dcb) {
    if (def == nullptr)
        return false;
    DcbText text(def);
    text.skip_blanks();
    if (!text.take_word("COM"))
        return false;
    uint32_t port_number = 0;
    if (!text.number(1, port_number) || port_number < 1 || port_number > kComPorts)
        return false;
    if (!text.take(':'))
        return false;
    text.skip_blanks();

    uint32_t baud = 0;
    if (!text.number(6, baud) || baud == 0)
        return false;

    if (!text.comma())
        return false;
    BYTE parity = 0;
    if (text.take('N'))
        parity = NOPARITY;
    else if (text.take('O'))
        parity = ODDPARITY;
    else if (text.take('E'))
        parity = EVENPARITY;
    else if (text.take('M'))
        parity = MARKPARITY;
    else if (text.take('S'))
        parity = SPACEPARITY;
    else
        return false;

    // Any single digit; SetCommState tells which byte sizes a port takes.
    uint32_t data_bits = 0;
    if (!text.comma() || !text.number(1, data_bits))
        return false;

    if (!text.comma())
        return false;
    BYTE stop_bits = 0;
    if (text.take_word("1.5"))
        stop_bits = ONE5STOPBITS;
    else if (text.take('1'))
        stop_bits = ONESTOPBIT;
    else if (text.take('2'))
        stop_bits = TWOSTOPBITS;
    else
        return false;

    if (!text.at_end())
        return false;

    dcb.Id = static_cast<BYTE>(port_number - 1);
    dcb.BaudRate = baud;
    dcb.Parity = parity;
    dcb.ByteSize = static_cast<BYTE>(data_bits);
    dcb.StopBits = stop_bits;
    return true;
}

} // namespace pix
