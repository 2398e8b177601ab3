/*
 * SERSCAN: scans one picture from the JX-100 over COM1 or COM2 and writes
 * it to "image.pxf" (a raw scan file) or "prescan.tmp" (prescan levels) in
 * the current directory. The fast driver starts it for every prescan and
 * scan with the whole scan description on the command line:
 *
 *   serscan left width top height mode res gamma levels dither speed port
 *           positive threshold
 *
 * Progress and failures are printed on the console. Whatever ends a run
 * before the picture is complete (a failure, or the user's interrupt)
 * deletes the output file and cancels the scan at the scanner, so a file
 * that exists after a run is a whole picture.
 */
#include <climits>
#include <csignal>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "pixora/pxfrec.h"
#include "pixora/scanrec.h"
#include "pixplat/kernel.h"
#include "protocol/gamma.h"
#include "protocol/jx100.h"
#include "pxfhdr.h"
#include "serial/comport.h"

namespace {

const int ARG_COUNT = 13;

/* Kilobytes of the serial layer's input queue. */
const int SERIAL_BUFFER_KB = 16;

const int LINE_BUF_SIZE = 2700;
const int OUT_BUF_SIZE = LINE_BUF_SIZE;

/* The widest lines the buffers take: a colour line record of three planes
 * is built in the line buffer, a gray reply is read into it whole, and an
 * unpacked black-and-white line fills the output buffer. */
const unsigned MAX_COLOR_WIDTH = LINE_BUF_SIZE / 3;
const unsigned MAX_GRAY_WIDTH = LINE_BUF_SIZE - JX_LINE_EXTRA;
const unsigned MAX_BW_WIDTH = OUT_BUF_SIZE;

const char IMAGE_FILE[] = "image.pxf";
const char PRESCAN_FILE[] = "prescan.tmp";

/* Finishing codes: the layer could not be set up, the port not linked,
 * the set-up failed (the line speed is left alone). Any other negative
 * code is a failure after the set-up. */
const int FINISH_NO_KIT = -2;
const int FINISH_NO_LINK = -3;
const int FINISH_SETUP = -4;

/* Exit status: wrong argument count, a failed or cancelled run. */
const int EXIT_USAGE = 1;
const int EXIT_FAILED = 2;

/* The command line, converted once. */
struct ScanArgs {
    int left, width, top, height; /* 1/50 inch */
    int mode;                     /* SCAN_MODE_... */
    int dpi;                      /* resolution index: 1 100 dpi, 2 200 dpi, else 50 dpi */
    int gamma;                    /* nonzero: samples through the gamma table */
    int levels;                   /* gray levels, 0 read as 256 */
    int dither;                   /* read, not used */
    int speed;                    /* nonzero: 57600 baud */
    int port;                     /* 0 COM1, else COM2 */
    int positive;                 /* nonzero: positive black-and-white image */
    int threshold;
};

ScanArgs args;
int com_port = 0;
JxLink scanner;

HFILE outfh = HFILE_ERROR;
const char* outname = IMAGE_FILE;

uint8_t linebuf[LINE_BUF_SIZE];
uint8_t outbuf[OUT_BUF_SIZE];
uint8_t gt[256];
/* The level map in its first 256 bytes, zeros behind: written into the
 * raw scan file's palette block. */
uint8_t GrayDispPal[PXF_PAL_SIZE];

volatile std::sig_atomic_t interrupted = 0;
bool cancel_reported = false;

void on_interrupt(int) {
    interrupted = 1;
}

/* Ctrl+C, a closed console window, a hang-up or a termination request
 * only raise the flag; the waits see it and end the run as a failure. */
void catch_interrupts(void) {
    struct sigaction sa;
    std::memset(&sa, 0, sizeof sa);
    sa.sa_handler = on_interrupt;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
    sigaction(SIGHUP, &sa, nullptr);
}

/* Whether the user has cancelled the run; says so on the console once.
 * Asked by the protocol at every look at the port. */
bool cancelled(void*) {
    if (!interrupted)
        return false;
    if (!cancel_reported) {
        cancel_reported = true;
        std::fputs("Scan cancelled\n", stdout);
        std::fflush(stdout);
    }
    return true;
}

/* Prints on the console at once: the console window shows progress while
 * the transfer runs. */
void say(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
void say(const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    std::vprintf(fmt, ap);
    va_end(ap);
    std::fflush(stdout);
}

/* The decimal number at the start of text, as atoi reads it, limited to
 * the range of an int. */
int arg_number(const char* text) {
    const long v = std::strtol(text, nullptr, 10);
    if (v > INT_MAX)
        return INT_MAX;
    if (v < INT_MIN)
        return INT_MIN;
    return static_cast<int>(v);
}

void convert_args(char** argv) {
    int* const slot[ARG_COUNT] = {&args.left,     &args.width, &args.top,   &args.height,
                                  &args.mode,     &args.dpi,   &args.gamma, &args.levels,
                                  &args.dither,   &args.speed, &args.port,  &args.positive,
                                  &args.threshold};
    for (int i = 0; i < ARG_COUNT; ++i)
        *slot[i] = arg_number(argv[i + 1]);
    if (args.levels == 0)
        args.levels = 256;
}

/* map[i] = trunc(i / (256 / levels)) in single precision, held to 0..255. */
void make_level_map(int levels) {
    const float step = 256.0f / static_cast<float>(levels);
    for (int i = 0; i < 256; ++i) {
        const float v = static_cast<float>(i) / step;
        int level;
        if (!(v > 0.0f))
            level = 0;
        else if (v >= 255.0f)
            level = 255;
        else
            level = static_cast<int>(v);
        GrayDispPal[i] = static_cast<uint8_t>(level);
    }
}

/* The texts of the protocol's notes. */
void protocol_note(void*, JxNote note, int a, int b) {
    switch (note) {
    case JX_NOTE_NO_ANSWER:
        say("no chars received\n");
        break;
    case JX_NOTE_NAK:
        say("NAK\n");
        break;
    case JX_NOTE_EXCESS:
        say("count %d > len %d \n", a, b);
        break;
    case JX_NOTE_READ_FAILED:
        say("failed to read\n");
        break;
    case JX_NOTE_ROM_VERSION:
        say("Rom Version: %s\n", scanner.rom);
        break;
    case JX_NOTE_SPEED:
        say(a == 57600 ? " Initializing Scanner at 57K Baud \n"
                       : " Initializing Scanner at 9600 Baud \n");
        break;
    }
}

uint32_t clock_ms(void) {
    return GetCurrentTime();
}

int resolution_dpi(int index) {
    switch (index) {
    case 1:
        return 100;
    case 2:
        return 200;
    default:
        return 50;
    }
}

/* The texts of the set-up steps that fail. */
const char* setup_failure(JxStep step) {
    switch (step) {
    case JX_OK:
        break;
    case JX_FAIL_IDENTIFY:
    case JX_FAIL_LIGHT:
        return "Failed Light Command\n";
    case JX_FAIL_NO_IDENT:
        return " Not JX-100 \n ";
    case JX_FAIL_NOT_V10:
        return " Not Version 1.0 ROMS \n ";
    case JX_FAIL_OLD_ROM:
        return " Wrong Version ROMS Not A or greater version \n ";
    case JX_FAIL_AREA:
        return "Failed Area Command\n";
    case JX_FAIL_MODE:
        return "Failed ScanMode Command\n";
    case JX_FAIL_RESOLUTION:
        return "Failed Resolution Command\n";
    case JX_FAIL_SPEED:
        return "Failed Scan Rate Command\n";
    case JX_FAIL_THRESHOLD:
        return "Failed Threshold Command\n";
    case JX_FAIL_POLARITY:
        return "Failed Positive/Negative Command\n";
    }
    return "";
}

/* Steps up to the start command: the serial layer and the port, then the
 * scanner's set-up. Returns 0, or the finishing code of the step that
 * failed. */
int setup_scanner(void) {
    if (SerInit(SERIAL_BUFFER_KB) < 0) {
        say("Failed to Find Port\n");
        return FINISH_NO_KIT;
    }
    com_port = args.port == 0 ? 0 : 1;
    if (SerLinkPort(com_port, 0) < 0) {
        say("Failed to Link Port\n");
        return FINISH_NO_LINK;
    }
    SerSetLine(com_port, SER_SPEED_9600, SER_PARITY_NONE, SER_DATA_8, SER_STOP_2);
    scanner.port = com_port;

    if (!JxColourMode(args.mode) && args.mode != SCAN_MODE_BW)
        make_level_map(args.levels);
    JxScan scan;
    scan.left = args.left;
    scan.width = args.width;
    scan.top = args.top;
    scan.height = args.height;
    scan.mode = args.mode;
    scan.dpi = args.dpi;
    scan.fast = args.speed != 0;
    scan.positive = args.positive != 0;
    scan.threshold = args.threshold;
    const JxStep step = JxSetup(&scanner, &scan);
    if (step != JX_OK) {
        say("%s", setup_failure(step));
        return FINISH_SETUP;
    }
    return 0;
}

/* Writes count bytes of src, through the gamma table first when gamma is
 * on. Returns whether all were written. */
bool write_samples(const uint8_t* src, int count) {
    if (args.gamma != 0) {
        for (int i = 0; i < count; ++i)
            outbuf[i] = gt[src[i]];
        src = outbuf;
    }
    return _lwrite(outfh, src, static_cast<UINT>(count)) == static_cast<UINT>(count);
}

/* One red or blue plane: each row goes into its place in the line records
 * that the green plane wrote. */
int color_plane(JxTransfer* t, LONG pos) {
    const unsigned w = t->width;
    for (unsigned y = 0; y < t->height; ++y) {
        if (JxReadLine(&scanner, t, linebuf) < 0) {
            say("Failed Scanner Read Line");
            return -1;
        }
        if (_llseek(outfh, pos, 0) != pos ||
            !write_samples(linebuf + JX_LINE_HEAD, static_cast<int>(w))) {
            say("failed dos write");
            return -1;
        }
        JxLineDone(&scanner, t);
        pos += static_cast<LONG>(3 * w);
    }
    return 0;
}

/* Colour: the green plane first, one line record of 3 x w bytes per row
 * with the green row in its middle third; then the red and blue rows into
 * the first and last thirds. */
int color_to_file(unsigned w, unsigned h) {
    say(" Scanning image to file.....\n\n");
    say(" Width %u Height %u Pixels \n\n", w, h);
    say(" Scanning Green Plane.....\n");
    JxTransfer t;
    JxBeginTransfer(&scanner, &t, args.mode, w, h);
    const int record = static_cast<int>(3 * w);
    for (unsigned y = 0; y < h; ++y) {
        if (JxReadLine(&scanner, &t, linebuf) < 0) {
            say("Failed Scanner Read Line");
            return -1;
        }
        std::memmove(linebuf + w, linebuf + JX_LINE_HEAD, w);
        if (!write_samples(linebuf, record)) {
            say("failed dos write");
            return -1;
        }
        JxLineDone(&scanner, &t);
    }

    say(" Scanning Red   Plane.....\n");
    if (color_plane(&t, PXF_DATA_POS) < 0)
        return -1;
    say(" Scanning Blue  Plane.....\n");
    if (color_plane(&t, PXF_DATA_POS + static_cast<LONG>(2 * w)) < 0)
        return -1;
    return 0;
}

/* Gray and prescan: every sample through the gamma table when gamma is
 * on, then through the level map. */
int gray_to_file(unsigned w, unsigned h) {
    if (args.mode == SCAN_MODE_PRESCAN)
        say(" PreScanning image to file .....\n\n");
    else
        say(" Scanning Gray image to file.....\n\n");
    say(" Width %u Height %u Pixels \n", w, h);
    JxTransfer t;
    JxBeginTransfer(&scanner, &t, args.mode, w, h);
    for (unsigned y = 0; y < h; ++y) {
        if (JxReadLine(&scanner, &t, linebuf) < 0) {
            say("Failed scanner read ");
            return -1;
        }
        const uint8_t* s = linebuf + JX_LINE_HEAD;
        for (unsigned i = 0; i < w; ++i)
            outbuf[i] = GrayDispPal[args.gamma != 0 ? gt[s[i]] : s[i]];
        if (_lwrite(outfh, outbuf, w) != w) {
            say("Failed scanner write");
            return -1;
        }
        JxLineDone(&scanner, &t);
    }
    return 0;
}

/* Black and white: w pixels packed 8 to a byte, most significant bit
 * first, unpacked to one byte 0 or 1 per pixel. */
int bw_to_file(unsigned w, unsigned h) {
    say(" Scanning B/W image to file.....\n\n");
    say(" Width %u Height %u Pixels\n", w, h);
    JxTransfer t;
    JxBeginTransfer(&scanner, &t, args.mode, w, h);
    for (unsigned y = 0; y < h; ++y) {
        if (JxReadLine(&scanner, &t, linebuf) < 0) {
            say("FAil scanner_read");
            return -1;
        }
        const uint8_t* packed = linebuf + JX_LINE_HEAD;
        for (unsigned i = 0; i < w; ++i)
            outbuf[i] = (packed[i / 8] & (0x80u >> (i % 8))) != 0 ? 1 : 0;
        if (_lwrite(outfh, outbuf, w) != w) {
            say("FAil dos_write");
            return -1;
        }
        JxLineDone(&scanner, &t);
    }
    return 0;
}

/* The size reply is the scanner's word: a line must fit the buffers. */
bool width_fits(unsigned w) {
    if (w == 0) {
        say(" Scan width 0 refused \n");
        return false;
    }
    unsigned max;
    if (JxColourMode(args.mode))
        max = MAX_COLOR_WIDTH;
    else if (args.mode == SCAN_MODE_BW)
        max = MAX_BW_WIDTH;
    else
        max = MAX_GRAY_WIDTH;
    if (w > max) {
        say(" Scan width %u refused, at most %u \n", w, max);
        return false;
    }
    return true;
}

/* Start command, output file, size reply and the transfer. Returns 0, or
 * a finishing code. */
int scan_to_file(void) {
    if (JxStart(&scanner, args.mode) < 0) {
        say("Failed Start Command\n");
        return FINISH_SETUP;
    }

    outfh = _lcreat(outname, 0);
    if (outfh == HFILE_ERROR) {
        say(args.mode == SCAN_MODE_PRESCAN ? "failed to open prescan.tmp\n"
                                           : "failed to open img.tmp\n");
        return FINISH_SETUP;
    }
    if (args.mode != SCAN_MODE_PRESCAN &&
        WriteRawPXfHeaders(
            outfh, static_cast<int16_t>(args.mode), static_cast<int16_t>(args.width / 2),
            static_cast<int16_t>(args.height / 2), static_cast<int16_t>(resolution_dpi(args.dpi)),
            static_cast<int16_t>(args.levels), GrayDispPal) < 0) {
        say("failed dos write of header\n");
        return -1;
    }

    unsigned w, h;
    if (JxReadSize(&scanner, &w, &h) < 0) {
        say(" failed to get sizes\n ");
        return -1;
    }
    if (!width_fits(w))
        return -1;

    if (JxColourMode(args.mode))
        return color_to_file(w, h);
    if (args.mode == SCAN_MODE_BW)
        return bw_to_file(w, h);
    return gray_to_file(w, h);
}

/* Ends the run: a complete picture is kept and the scanner's CAN awaited;
 * after a failure the output file (also one left from an earlier run) is
 * deleted and the scanner told to stop. Then the port and the layer are
 * let go as far as they were set up. */
void finish(int result) {
    if (outfh != HFILE_ERROR) {
        _lclose(outfh);
        outfh = HFILE_ERROR;
    }
    if (result < 0)
        DosDelete(outname);
    JxFinish(&scanner, result >= 0);
    switch (result) {
    case FINISH_NO_KIT:
        break;
    case FINISH_NO_LINK:
        SerRelease();
        break;
    case FINISH_SETUP:
        SerUnlinkPort(com_port);
        SerRelease();
        break;
    default:
        SerSetLine(com_port, SER_SPEED_9600, SER_PARITY_NONE, SER_DATA_8, SER_STOP_2);
        SerResetPort(com_port);
        SerUnlinkPort(com_port);
        SerRelease();
        break;
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc != ARG_COUNT + 1)
        return EXIT_USAGE;
    catch_interrupts();
    convert_args(argv);
    outname = args.mode == SCAN_MODE_PRESCAN ? PRESCAN_FILE : IMAGE_FILE;
    JxGammaTable(gt);
    JxInitLink(&scanner, com_port, clock_ms);
    scanner.stopped = cancelled;
    scanner.note = protocol_note;

    int result = setup_scanner();
    if (result == 0)
        result = scan_to_file();
    finish(result);
    return result < 0 ? EXIT_FAILED : 0;
}
