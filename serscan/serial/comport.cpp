/*
 * SERSCAN's serial layer over the platform's serial core.
 */
#include "serial/comport.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <thread>

#include "pixplat/serial.h"

namespace {

const int SER_PORTS = SER_MAX_PORTS;

/* How long one byte may take to leave, and how long the output of a port
 * that is reset or unlinked may take, in milliseconds. */
const unsigned SEND_TIMEOUT = 2000;
const unsigned DRAIN_TIMEOUT = 1000;

/* Kilobytes of input queue the layer accepts. */
const int MIN_BUFFER_KB = 1;
const int MAX_BUFFER_KB = PIXSER_QUEUE_MAX / 1024;

/* Bits on the line for one byte: start bit, 8 data bits, 2 stop bits. */
const unsigned BITS_PER_BYTE = 11;
/* The longest rest of a wait between two looks at the port. */
const std::chrono::microseconds MAX_NAP(5000);

bool ser_ready = false;
size_t ser_queue_size = 0;
PixSerialPort* ser_port[SER_PORTS] = {nullptr, nullptr};
/* The line speed of each linked port, 0 when not known. */
uint32_t ser_baud[SER_PORTS] = {0, 0};

/* The open port of a port number, or null. */
PixSerialPort* linked(int port) {
    if (port < 0 || port >= SER_PORTS)
        return nullptr;
    return ser_port[port];
}

struct SpeedCode {
    int code;
    uint32_t baud;
};

const SpeedCode SPEED_CODES[] = {
    {SER_SPEED_9600, 9600},
    {SER_SPEED_57600, 57600},
};

} // namespace

int SerInit(int buffer_kb) {
    if (buffer_kb < MIN_BUFFER_KB || buffer_kb > MAX_BUFFER_KB)
        return -1;
    ser_queue_size = static_cast<size_t>(buffer_kb) * 1024;
    ser_ready = true;
    return 0;
}

int SerLinkDevice(int port, const char* device) {
    if (!ser_ready || port < 0 || port >= SER_PORTS || ser_port[port] != nullptr)
        return -1;
    PixSerialPort* p = nullptr;
    if (PixSerial_Open(device, ser_queue_size, &p) != PIXSER_OK)
        return -1;
    ser_port[port] = p;
    PixSerialLine line{};
    ser_baud[port] = PixSerial_GetLine(p, &line) == PIXSER_OK ? line.baud : 0;
    return 0;
}

int SerSetLine(int port, int speed, int parity, int data, int stop) {
    PixSerialPort* p = linked(port);
    if (p == nullptr)
        return -1;
    PixSerialLine line{};
    for (const SpeedCode& s : SPEED_CODES)
        if (s.code == speed)
            line.baud = s.baud;
    if (line.baud == 0)
        return -1;
    switch (parity) {
    case SER_PARITY_NONE:
        line.parity = PIXSER_PARITY_NONE;
        break;
    case SER_PARITY_ODD:
        line.parity = PIXSER_PARITY_ODD;
        break;
    case SER_PARITY_EVEN:
        line.parity = PIXSER_PARITY_EVEN;
        break;
    default:
        return -1;
    }
    if (data != SER_DATA_7 && data != SER_DATA_8)
        return -1;
    line.data_bits = data == SER_DATA_8 ? 8 : 7;
    if (stop != SER_STOP_1 && stop != SER_STOP_2)
        return -1;
    line.stop_bits = stop == SER_STOP_2 ? 2 : 1;
    /* The scanner's protocol is binary: no software flow control. */
    line.xon_out = 0;
    line.xon_in = 0;
    line.xon_char = 0x11;
    line.xoff_char = 0x13;
    if (PixSerial_SetLine(p, &line) != PIXSER_OK)
        return -1;
    ser_baud[port] = line.baud;
    return 0;
}

int SerSendByte(int port, uint8_t byte) {
    PixSerialPort* p = linked(port);
    if (p == nullptr)
        return 1;
    return PixSerial_Write(p, &byte, 1, SEND_TIMEOUT) == 1 ? 0 : 1;
}

int SerBytesWaiting(int port) {
    PixSerialPort* p = linked(port);
    if (p == nullptr)
        return -1;
    const int n = PixSerial_InputWaiting(p);
    return n < 0 ? -1 : n;
}

int SerWaitBytes(int port, int count, unsigned timeout_ms) {
    using Clock = std::chrono::steady_clock;
    PixSerialPort* p = linked(port);
    if (p == nullptr || count < 0)
        return -1;
    const Clock::time_point deadline = Clock::now() + std::chrono::milliseconds(timeout_ms);
    int n = PixSerial_InputWaiting(p);
    for (;;) {
        if (n < 0)
            return -1;
        if (n >= count)
            return n;
        const Clock::time_point now = Clock::now();
        if (now >= deadline)
            return n;
        /* Sleep on the device until the next byte comes. */
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - now);
        const int m =
            PixSerial_WaitInput(p, static_cast<size_t>(n) + 1, static_cast<unsigned>(left.count()));
        if (m < 0)
            return -1;
        if (m > n && m < count && ser_baud[port] != 0) {
            /* The rest is on its way and comes no faster than the line
             * carries it: rest for that long (a few milliseconds at most)
             * rather than wake for every byte of a line reply. */
            const auto line_time = std::chrono::microseconds(
                static_cast<int64_t>(count - m) * BITS_PER_BYTE * 1000000 / ser_baud[port]);
            auto nap = std::min<Clock::duration>(line_time, MAX_NAP);
            nap = std::min<Clock::duration>(nap, deadline - Clock::now());
            if (nap > Clock::duration::zero())
                std::this_thread::sleep_for(nap);
            n = PixSerial_InputWaiting(p);
        } else {
            n = m;
        }
    }
}

int SerReadByte(int port) {
    PixSerialPort* p = linked(port);
    if (p == nullptr)
        return -1;
    uint8_t b = 0;
    return PixSerial_Read(p, &b, 1) == 1 ? b : -1;
}

int SerReadBlock(int port, uint8_t* buf, int* count) {
    if (count == nullptr)
        return -1;
    const int wanted = *count;
    *count = 0;
    PixSerialPort* p = linked(port);
    if (p == nullptr || buf == nullptr || wanted < 0)
        return -1;
    const int n = PixSerial_Read(p, buf, static_cast<size_t>(wanted));
    if (n < 0)
        return -1;
    *count = n;
    return 0;
}

void SerResetPort(int port) {
    PixSerialPort* p = linked(port);
    if (p == nullptr)
        return;
    PixSerial_Drain(p, DRAIN_TIMEOUT);
    PixSerial_Flush(p, PIXSER_FLUSH_INPUT);
}

void SerUnlinkPort(int port) {
    PixSerialPort* p = linked(port);
    if (p == nullptr)
        return;
    PixSerial_Drain(p, DRAIN_TIMEOUT);
    PixSerial_Close(p);
    ser_port[port] = nullptr;
    ser_baud[port] = 0;
}

void SerRelease(void) {
    for (int port = 0; port < SER_PORTS; ++port)
        SerUnlinkPort(port);
    ser_ready = false;
    ser_queue_size = 0;
}
