/*
 * Setting the scanner up for a transfer: the port at 9600 baud, the
 * identification, and the commands that say what to scan. Each command is
 * sent byte by byte and every byte must be acknowledged.
 */
#include "standard/i_scan.h"

#include <cstdio>
#include <cstring>

#include "common/dll.h"
#include "common/openexit.h"
#include "common/pxfdll.h"
#include "common/sdv.h"
#include "pixora/pxfcore.h"
#include "pixora/resman.h"
#include "pixora/scanrec.h"
#include "standard/scan.h"
#include "standard/sscan.h"

namespace {

/* Room for the longest frame and threshold commands. */
#define COMMAND_SIZE 64

// Returns -1 so that a failed step can report and leave in one statement; SetSlowScan passes that
// value on to its caller.
int16_t give_up(const char* text) {
    FailScan(hMainWnd, text);
    return -1;
}

// Stops at the first byte the scanner does not acknowledge within fast_timeout, so that time-out
// must be set before the first command goes out.
bool send_command(const char* text) {
    return scanner_write(text, static_cast<int16_t>(std::strlen(text))) == 0;
}

// Colour and SCAN_MODE_OPTGRAY share one command because both are transferred as three planes; see
// ScanColorToFile.
const char* mode_command(int16_t mode) {
    switch (mode) {
    case SCAN_MODE_COLOR:
    case SCAN_MODE_OPTGRAY:
        return "C1";
    case SCAN_MODE_BW:
        return "C4";
    default: /* gray and the prescan */
        return "C3";
    }
}

// Index 0 and any value other than 1 or 2 select "D5".
const char* dpi_command(int16_t index) {
    return index == 2 ? "D1" : index == 1 ? "D3" : "D5";
}

/* Threshold and polarity of a black-and-white scan. */
int16_t send_bw_settings(void) {
    char command[COMMAND_SIZE];
    auto* state = static_cast<ScanStateRec*>(GlobalLock(hScanState));
    if (state == nullptr)
        return give_up("Failed ScanState Lock");
    // A threshold of 100 gives "B0;128/128/128/100;".
    std::snprintf(command, sizeof command, "B0;128/128/128/%d;", state->threshold);
    RM_Report(PID_SLOW_SCAN, command);
    // Released before sending, since each byte may wait up to fast_timeout for its ACK; the
    // failure return then leaves no lock behind.
    GlobalUnlock(hScanState);
    if (!send_command(command))
        return give_up("Failed Thresh hold Command [B]");

    state = static_cast<ScanStateRec*>(GlobalLock(hScanState));
    if (state == nullptr)
        return give_up("Failed Positive Command [B]");
    const bool positive = state->positive != 0;
    GlobalUnlock(hScanState);
    if (!send_command(positive ? "B1" : "B2"))
        return give_up("Failed Thresh hold Command [B]");
    return 0;
}

} // namespace

int16_t SetSlowScan(void) {
    fast_timeout = shortDelay;
    read_timeout = longDelay;

    // Returned without give_up because OPENSCANCOMM does its own reporting.
    const int16_t opened = OPENSCANCOMM(hMainWnd, ser_port == 0 ? "COM1" : "COM2", SCAN_BAUD);
    if (opened != 0)
        return opened;

    if (!send_command("M"))
        return give_up("Failed Identify Command [M]");
    char ident[IDENT_REPLY_SIZE];
    if (scanner_read(ident, IDENT_REPLY_SIZE) != 0)
        return give_up(" Not JX-100 ");
    // The reply has no terminator of its own: its 16 bytes fill indices 0 to 15 and the added zero
    // goes to index 16. The copy precedes the checks, so rom_version also shows what a rejected
    // scanner answered.
    static_assert(IDENT_REPLY_SIZE < ROM_VERSION_SIZE, "rom_version holds the reply");
    std::memcpy(rom_version, ident, IDENT_REPLY_SIZE);
    rom_version[IDENT_REPLY_SIZE] = '\0';
    // The prefix covers indices 0 to 12, which puts the revision letter at index 13.
    if (lstrncmp(ident, IDENT_PREFIX, IDENT_PREFIX_LEN) != 0)
        return give_up(" Not Version 1.0 ROMS ");
    /* The ROM revision letter: B and later. */
    if (static_cast<uint8_t>(ident[IDENT_PREFIX_LEN]) <= 'A')
        return give_up(" Wrong Version ROMS Not A or greater version ");

    if (wr == 0 || hr == 0)
        return give_up("Zero Scan Area Error");
    /* The scanner counts in steps of 1/25 inch. */
    char frame[COMMAND_SIZE];
    // Halving turns the 1/50 inch units of the scan area into scanner steps, and an odd value is
    // rounded down. With xr 10, wr 200, yr 20 and hr 300 the command is "A05,100,10,150;".
    std::snprintf(frame, sizeof frame, "A0%d,%d,%d,%d;", xr / 2, wr / 2, yr / 2, hr / 2);
    RM_Report(PID_SLOW_SCAN, frame);
    if (!send_command(frame))
        return give_up("Failed Scan Frame Command [A]");
    if (!send_command(mode_command(imr)))
        return give_up("Failed Scan Mode Command [C]");
    if (!send_command(dpi_command(dpir)))
        return give_up("Failed DPI Set Command [D]");

    auto* state = static_cast<ScanStateRec*>(GlobalLock(hScanState));
    if (state == nullptr)
        return give_up("init_scanner() Failed ScanState Lock");
    const float dpi = static_cast<float>(ScanDpi(dpir));
    state->x_resolution = dpi;
    state->y_resolution = dpi;
    // A computed size only: once the transfer starts, store_size replaces width and height with
    // those the scanner reports.
    state->width = ScanPixels(state->x_resolution, wr);
    state->height = ScanPixels(state->y_resolution, hr);
    std::snprintf(send_buf, sizeof send_buf, "ISCAN:w= %u", state->width);
    RM_Report(PID_SLOW_SCAN, send_buf);
    std::snprintf(send_buf, sizeof send_buf, "ISCAN:h= %u", state->height);
    RM_Report(PID_SLOW_SCAN, send_buf);
    GlobalUnlock(hScanState);

    if (imr == SCAN_MODE_BW && send_bw_settings() != 0)
        return -1;

    // ScanGrayToFile looks up every prescan sample in GrayDispPal, so the map must be ready before
    // the first line arrives.
    if (imr == SCAN_MODE_PRESCAN) {
        if (ncr == 0)
            ncr = 256;
        pxf_fill_level_map(GrayDispPal, ncr);
    }

    // The prescan sends its start command and awaits the size reply under these longer limits.
    fast_timeout = longDelay;
    read_timeout = longDelay;
    EnableHardwareInput(TRUE);
    return 0;
}
