/*
 * The JX-100's serial protocol as SERSCAN runs it, for every program that
 * drives the scanner through the serial layer (serial/comport.h): the
 * acknowledged send and the timed read with their wait limits, the set-up
 * sequence with the speed switch, the start command and the size reply,
 * the line requests of a transfer, and the CAN that ends it.
 *
 * The protocol prints nothing. What a program shows its user comes from
 * the results (the step that failed) and from the notes it is handed on
 * the way (a refused byte, an identification read, a speed switch).
 */
#ifndef SERSCAN_PROTOCOL_JX100_H
#define SERSCAN_PROTOCOL_JX100_H

#include <cstdint>

/* Wait limits in milliseconds: set-up commands, the start command and the
 * size reply; identification and the closing CAN; the first line of a
 * plane (every green line); every other line. */
const uint32_t JX_LONG_LIMIT = 90000;
const uint32_t JX_SHORT_LIMIT = 4000;
const uint32_t JX_FIRST_LINE_LIMIT = 8000;
const uint32_t JX_LINE_LIMIT = 4000;

const int JX_IDENT_SIZE = 16;

/* A line reply: 4 header bytes, the data, 1 trailing byte. */
const int JX_LINE_HEAD = 4;
const int JX_LINE_EXTRA = 5;

/* What the protocol tells its program on the way. */
enum JxNote {
    JX_NOTE_NO_ANSWER,   /* a command byte was answered with 0 */
    JX_NOTE_NAK,         /* a command byte was answered with something other than ACK */
    JX_NOTE_EXCESS,      /* a timed read found a bytes waiting where it wanted b */
    JX_NOTE_READ_FAILED, /* a timed read could not read what was waiting */
    JX_NOTE_ROM_VERSION, /* the identification has been read into JxLink.rom */
    JX_NOTE_SPEED,       /* the line speed switches to a baud */
};

/* The step of the set-up sequence that failed (JxSetup). */
enum JxStep {
    JX_OK = 0,
    JX_FAIL_IDENTIFY,   /* "M" */
    JX_FAIL_NO_IDENT,   /* no identification reply */
    JX_FAIL_NOT_V10,    /* not a version 1.0 ROM */
    JX_FAIL_OLD_ROM,    /* ROM revision A */
    JX_FAIL_LIGHT,      /* "L1" */
    JX_FAIL_AREA,       /* the scan frame */
    JX_FAIL_MODE,       /* the scan mode */
    JX_FAIL_RESOLUTION, /* the resolution */
    JX_FAIL_SPEED,      /* the interface speed */
    JX_FAIL_THRESHOLD,  /* the black-and-white thresholds */
    JX_FAIL_POLARITY,   /* positive or negative */
};

/* One linked port and how the program around it wants to be served. */
struct JxLink {
    int port; /* the serial layer's port number */
    /* Milliseconds of the program's clock. */
    uint32_t (*now_ms)(void);
    /* Whether the user wants the scan to stop; asked at every look at the
     * port, so a stop ends a wait at once. May be null. */
    bool (*stopped)(void* ctx);
    /* Receives the notes. May be null. */
    void (*note)(void* ctx, JxNote note, int a, int b);
    void* ctx;

    uint32_t wait_limit; /* of the waits from now on */
    /* The identification, NUL-terminated. */
    char rom[JX_IDENT_SIZE + 1];
};

/* What is scanned. */
struct JxScan {
    int left, width, top, height; /* 1/50 inch; halved for the scanner */
    int mode;                     /* SCAN_MODE_... */
    int dpi;                      /* resolution index: 1 100 dpi, 2 200 dpi, else 50 dpi */
    bool fast;                    /* switch the line to 57600 baud */
    bool positive;                /* black and white: positive image */
    int threshold;                /* black and white */
};

/* A transfer in progress: which line comes next. */
struct JxTransfer {
    int mode;
    unsigned width, height; /* the size reply */
    int plane;              /* 0, 1, 2: green, red, blue; 0 for gray and black and white */
    unsigned row;           /* within the plane */
};

/* Prepares a link on a linked port of the serial layer. */
void JxInitLink(JxLink* link, int port, uint32_t (*now_ms)(void));

/* Whether a mode is scanned as colour (colour and optimised gray). */
bool JxColourMode(int mode);

/* Identification within limit milliseconds a byte and for the reply: the
 * scanner must answer as a version 1.0 ROM of revision B or later.
 * Returns JX_OK or the step that failed. */
JxStep JxIdentify(JxLink* link, uint32_t limit);

/* The set-up sequence on a line at 9600 baud: identification, light,
 * frame, mode, resolution, interface speed (the host's line follows the
 * scanner's), and for black and white the thresholds and the polarity.
 * Returns JX_OK or the step that failed. */
JxStep JxSetup(JxLink* link, const JxScan* scan);

/* Sends the start command of a mode. Returns 0 or -1. */
int JxStart(JxLink* link, int mode);

/* Reads the size reply: bytes (colour, gray) or pixels (black and white)
 * per line, and lines per plane. Returns 0 or -1. */
int JxReadSize(JxLink* link, unsigned* width, unsigned* height);

/* Bytes of one line reply of a mode and size-reply width. */
int JxLineReply(int mode, unsigned width);

/* Asks for the first line of a transfer. */
void JxBeginTransfer(JxLink* link, JxTransfer* t, int mode, unsigned width, unsigned height);

/* Whether every line of the transfer has been read. */
bool JxTransferDone(const JxTransfer* t);

/* Reads the next line reply (JxLineReply bytes) into buf within its wait
 * limit. Returns 0 or -1. */
int JxReadLine(JxLink* link, JxTransfer* t, uint8_t* buf);

/* The host is done with the line just read: asks for the next one (the
 * ACK after the last line is sent as well) and moves on. */
void JxLineDone(JxLink* link, JxTransfer* t);

/* Ends a scan at the scanner: after a complete transfer the CAN is sent
 * acknowledged; after anything else it is sent without waiting, so that
 * a scanner that has stopped answering does not hold the host. Returns
 * the result of the send (0 when not awaited). */
int JxFinish(JxLink* link, bool complete);

/* After a CAN whose answer was not waited for: reads and throws away what
 * the scanner still sends (the rest of a line reply, the CAN's answer)
 * until the answer has come and the line has then been quiet for quiet_ms,
 * or limit_ms have passed, or the port fails. Nothing of it is left to be
 * taken for the reply to the next command on the line. Asks for no stop:
 * it runs once the scan has been stopped. Returns the bytes thrown away. */
int JxSettle(JxLink* link, uint32_t quiet_ms, uint32_t limit_ms);

#endif
