/*
 * The JX-100's serial protocol over the serial layer.
 */
#include "protocol/jx100.h"

#include <cstdio>
#include <cstring>

#include "pixora/scanrec.h"
#include "serial/comport.h"

namespace {

const uint8_t ACK = 0x06;
const uint8_t NAK = 0x15;
const uint8_t CAN = 0x18;

/* A wait sleeps on the port at most this long before it looks at the
 * clock and at the stop request again. */
const unsigned POLL_SLICE = 10;

const int CMD_SIZE = 96;

const char ROM_ID[] = "S jx-100 V1.0";
const int ROM_ID_LEN = 13;

void tell(JxLink* link, JxNote note, int a, int b) {
    if (link->note != nullptr)
        link->note(link->ctx, note, a, b);
}

bool stop_requested(JxLink* link) {
    return link->stopped != nullptr && link->stopped(link->ctx);
}

/* Waits until at least count bytes have arrived. Returns the bytes
 * waiting, or -1 when the wait limit passes first, the port fails or the
 * program asks to stop. */
int wait_bytes(JxLink* link, int count) {
    const uint32_t start = link->now_ms();
    for (;;) {
        if (stop_requested(link))
            return -1;
        const int n = SerWaitBytes(link->port, count, POLL_SLICE);
        if (n < 0)
            return -1;
        if (n >= count)
            return n;
        if (static_cast<uint32_t>(link->now_ms() - start) >= link->wait_limit)
            return -1;
    }
}

/* The acknowledged send: each byte is answered by the scanner before the
 * next goes. Returns 0, or -1 when a byte cannot be sent, its answer does
 * not come within the wait limit or is not ACK. */
int send_acked(JxLink* link, const char* bytes, int count) {
    for (int i = 0; i < count; ++i) {
        if (SerSendByte(link->port, static_cast<uint8_t>(bytes[i])) != 0)
            return -1;
        if (wait_bytes(link, 1) < 0)
            return -1;
        const int answer = SerReadByte(link->port);
        if (answer == 0) {
            tell(link, JX_NOTE_NO_ANSWER, 0, 0);
            return -1;
        }
        if (answer != ACK) {
            tell(link, JX_NOTE_NAK, answer, 0);
            return -1;
        }
    }
    return 0;
}

/* The timed read: waits for count bytes within the wait limit and reads
 * exactly count of them into buf. Returns 0 or -1. */
int timed_read(JxLink* link, uint8_t* buf, int count) {
    const int waiting = wait_bytes(link, count);
    if (waiting < 0)
        return -1;
    if (waiting > count)
        tell(link, JX_NOTE_EXCESS, waiting, count);
    int got = count;
    if (SerReadBlock(link->port, buf, &got) != 0 || got != count) {
        tell(link, JX_NOTE_READ_FAILED, got, count);
        return -1;
    }
    return 0;
}

/* Sends one byte without waiting for an answer. */
void send_plain(JxLink* link, uint8_t byte) {
    SerSendByte(link->port, byte);
}

int send_command(JxLink* link, const char* text) {
    return send_acked(link, text, static_cast<int>(std::strlen(text)));
}

/* The interface speed: the scanner changes it once it has acknowledged
 * the command's last byte; the host follows. */
int switch_speed(JxLink* link, bool fast) {
    tell(link, JX_NOTE_SPEED, fast ? 57600 : 9600, 0);
    if (send_command(link, fast ? "I157600,N,8,2" : "I19600,N,8,2") < 0)
        return -1;
    SerSetLine(link->port, fast ? SER_SPEED_57600 : SER_SPEED_9600, SER_PARITY_NONE, SER_DATA_8,
               SER_STOP_2);
    return 0;
}

} // namespace

void JxInitLink(JxLink* link, int port, uint32_t (*now_ms)(void)) {
    std::memset(link, 0, sizeof *link);
    link->port = port;
    link->now_ms = now_ms;
    link->wait_limit = JX_LONG_LIMIT;
}

bool JxColourMode(int mode) {
    return mode == SCAN_MODE_COLOR || mode == SCAN_MODE_OPTGRAY;
}

JxStep JxIdentify(JxLink* link, uint32_t limit) {
    link->wait_limit = limit;
    if (send_command(link, "M") < 0)
        return JX_FAIL_IDENTIFY;
    std::memset(link->rom, 0, sizeof link->rom);
    if (timed_read(link, reinterpret_cast<uint8_t*>(link->rom), JX_IDENT_SIZE) < 0)
        return JX_FAIL_NO_IDENT;
    tell(link, JX_NOTE_ROM_VERSION, 0, 0);
    if (std::memcmp(link->rom, ROM_ID, ROM_ID_LEN) != 0)
        return JX_FAIL_NOT_V10;
    if (static_cast<unsigned char>(link->rom[ROM_ID_LEN]) < 'B')
        return JX_FAIL_OLD_ROM;
    return JX_OK;
}

JxStep JxSetup(JxLink* link, const JxScan* scan) {
    const JxStep id = JxIdentify(link, JX_SHORT_LIMIT);
    if (id != JX_OK)
        return id;

    link->wait_limit = JX_LONG_LIMIT;
    if (send_command(link, "L1") < 0)
        return JX_FAIL_LIGHT;
    char cmd[CMD_SIZE];
    std::snprintf(cmd, sizeof cmd, "A0%d,%d,%d,%d;", scan->left / 2, scan->width / 2, scan->top / 2,
                  scan->height / 2);
    if (send_command(link, cmd) < 0)
        return JX_FAIL_AREA;

    const char* mode = JxColourMode(scan->mode) ? "C1" : scan->mode == SCAN_MODE_BW ? "C4" : "C3";
    if (send_command(link, mode) < 0)
        return JX_FAIL_MODE;
    const char* resolution = scan->dpi == 1 ? "D3" : scan->dpi == 2 ? "D1" : "D5";
    if (send_command(link, resolution) < 0)
        return JX_FAIL_RESOLUTION;
    if (switch_speed(link, scan->fast) < 0)
        return JX_FAIL_SPEED;

    if (scan->mode == SCAN_MODE_BW) {
        const int t = scan->threshold;
        std::snprintf(cmd, sizeof cmd, "B0;%d/%d/%d/%d;", t, t, t, t);
        if (send_command(link, cmd) < 0)
            return JX_FAIL_THRESHOLD;
        if (send_command(link, scan->positive ? "B1" : "B2") < 0)
            return JX_FAIL_POLARITY;
    }
    return JX_OK;
}

int JxStart(JxLink* link, int mode) {
    link->wait_limit = JX_LONG_LIMIT;
    return send_command(link, JxColourMode(mode) ? "s0" : "s1");
}

int JxReadSize(JxLink* link, unsigned* width, unsigned* height) {
    uint8_t size[4];
    *width = 0;
    *height = 0;
    if (timed_read(link, size, 4) < 0)
        return -1;
    *width = size[0] | (size[1] << 8);
    *height = size[2] | (size[3] << 8);
    return 0;
}

int JxLineReply(int mode, unsigned width) {
    /* Black and white: 8 pixels a byte. */
    const unsigned data = mode == SCAN_MODE_BW ? (width + 7) / 8 : width;
    return static_cast<int>(data) + JX_LINE_EXTRA;
}

void JxBeginTransfer(JxLink* link, JxTransfer* t, int mode, unsigned width, unsigned height) {
    t->mode = mode;
    t->width = width;
    t->height = height;
    t->plane = 0;
    t->row = 0;
    send_plain(link, ACK);
}

bool JxTransferDone(const JxTransfer* t) {
    const int planes = JxColourMode(t->mode) ? 3 : 1;
    return t->plane >= planes || t->height == 0;
}

int JxReadLine(JxLink* link, JxTransfer* t, uint8_t* buf) {
    /* Every green line, and the first of the red and the blue plane, may
     * take the scanner longer than the lines that follow. */
    const bool first = JxColourMode(t->mode) && (t->plane == 0 || t->row == 0);
    link->wait_limit = first ? JX_FIRST_LINE_LIMIT : JX_LINE_LIMIT;
    return timed_read(link, buf, JxLineReply(t->mode, t->width));
}

void JxLineDone(JxLink* link, JxTransfer* t) {
    send_plain(link, ACK);
    if (++t->row >= t->height) {
        t->row = 0;
        ++t->plane;
    }
}

int JxFinish(JxLink* link, bool complete) {
    link->wait_limit = JX_SHORT_LIMIT;
    if (!complete) {
        send_plain(link, CAN);
        return 0;
    }
    const char can = static_cast<char>(CAN);
    return send_acked(link, &can, 1);
}

int JxSettle(JxLink* link, uint32_t quiet_ms, uint32_t limit_ms) {
    const uint32_t start = link->now_ms();
    uint32_t last = start;
    /* Whether the last byte read may be the CAN's answer: the scanner
     * sends nothing after it. A line's data byte of the same value is told
     * apart by the bytes that follow it. */
    bool answered = false;
    int dropped = 0;
    for (;;) {
        const uint32_t now = link->now_ms();
        if (static_cast<uint32_t>(now - start) >= limit_ms)
            return dropped;
        if (answered && static_cast<uint32_t>(now - last) >= quiet_ms)
            return dropped;
        const int waiting = SerWaitBytes(link->port, 1, POLL_SLICE);
        if (waiting < 0)
            return dropped;
        if (waiting == 0)
            continue;
        uint8_t buf[256];
        int got = static_cast<int>(sizeof buf);
        if (SerReadBlock(link->port, buf, &got) != 0 || got == 0)
            return dropped;
        dropped += got;
        answered = buf[got - 1] == ACK || buf[got - 1] == NAK;
        last = link->now_ms();
    }
}
