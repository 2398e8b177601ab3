/*
 * Scanning into a raw scan file over the serial link at 9600 baud.
 *
 * After the start command the scanner sends the size of the scan; then
 * every ACK of ours asks for one line reply: 4 header bytes, the samples
 * of the line, 1 trailing byte. Colour comes as three planes, green, red
 * and blue, each a full image high; the file keeps every line as a red, a
 * green and a blue row side by side, so the red and blue rows are written
 * back into place line by line.
 */
#include "standard/sscan.h"

#include <cstdio>
#include <cstring>

#include "common/create.h"
#include "common/dll.h"
#include "common/mess.h"
#include "common/openexit.h"
#include "common/pxfdll.h"
#include "common/sdv.h"
#include "pixora/pxfcore.h"
#include "pixora/resman.h"
#include "pixora/scanrec.h"
#include "standard/filters.h"
#include "standard/i_scan.h"
#include "standard/scan.h"

uint8_t* buf1 = nullptr;
uint8_t* buf2 = nullptr;

namespace {

/* Gray lines that fail on the link or on the disk say so with these
 * strings; the colour loop names its plane, the black-and-white loop says
 * nothing. */
#define STR_SCANNER_READ_FAILED 16
#define STR_SCANNER_WRITE_FAILED 17

void free_line_buffers(uint16_t pid) {
    CleanProcResource(pid);
    buf1 = nullptr;
    buf2 = nullptr;
}

/* Stores the scanner's size into ScanState, after the loop has checked
 * that its buffers can take it. */
bool store_size(uint16_t w, uint16_t h) {
    auto* state = static_cast<ScanStateRec*>(GlobalLock(hScanState));
    if (state == nullptr) {
        MyAlert(hMainWnd, "Failed ScanState Lock");
        return false;
    }
    state->width = w;
    state->height = h;
    GlobalUnlock(hScanState);
    return true;
}

/* The size reply comes from outside: a line wider than the buffers take,
 * or a scan without lines or columns, is refused before anything is
 * read. */
bool size_ok(uint16_t w, uint16_t h, uint16_t max_width) {
    if (w != 0 && w <= max_width && h != 0)
        return true;
    std::snprintf(send_buf, sizeof send_buf,
                  "Scanner reported a bad scan size: width %u, height %u (width 1 to %u)", w, h,
                  max_width);
    MyAlert(hMainWnd, send_buf);
    return false;
}

bool seek_to(HFILE fh, LONG pos) {
    if (_llseek(fh, pos, 0) == pos)
        return true;
    MyAlert(hMainWnd, "Failed lseek");
    return false;
}

bool write_all(HFILE fh, const uint8_t* bytes, UINT count) {
    return _lwrite(fh, bytes, count) == count;
}

/* After each line the scanner gets the set-up's ACK time-out again and
 * the reply time-out for the next line. */
void line_timeouts(void) {
    fast_timeout = shortDelay;
    read_timeout = longDelay;
}

/* The end of a colour or gray transfer: CAN, acknowledged within a
 * second; a scanner that does not answer has sent all it had anyway. */
void end_transfer(void) {
    const char can = SCANNER_CAN;
    fast_timeout = 1000;
    (void)scanner_write(&can, 1);
}

/* One plane of a colour scan after green: each line's w samples go to
 * their row at first_row, first_row + 3w, ... */
HFILE red_or_blue_plane(HFILE fh, uint16_t w, uint16_t h, uint32_t first_row, GammaRec* rec,
                        const char* read_failed, const char* write_failed) {
    uint32_t pos = first_row;
    rec->count = w;
    for (uint32_t y = 0; y < h; ++y) {
        if (scanner_read(reinterpret_cast<char*>(buf1), static_cast<int16_t>(w + LINE_EXTRA)) !=
            0) {
            MyAlert(hMainWnd, read_failed);
            return HFILE_ERROR;
        }
        if (!seek_to(fh, static_cast<LONG>(pos)))
            return HFILE_ERROR;
        const uint8_t* row = buf1 + LINE_HEAD;
        if (gr != 0)
            row = L_GammaL(buf2, row, rec);
        if (!write_all(fh, row, w)) {
            MyAlert(hMainWnd, write_failed);
            return HFILE_ERROR;
        }
        pos += 3u * w;
        (void)scanner_put(SCANNER_ACK);
    }
    return fh;
}

/* A gray scan that the application dithers to black and white needs the
 * samples as intensities 0..255, not as the single level that the file's
 * creation maps them to. */
void gray_map_for_dither(void) {
    if (imr != SCAN_MODE_GRAY)
        return;
    auto* state = static_cast<ScanStateRec*>(GlobalLock(hScanState));
    if (state == nullptr)
        return;
    const bool dither = state->dither != 0;
    GlobalUnlock(hScanState);
    if (dither)
        pxf_fill_level_map(GrayDispPal, 256);
}

} // namespace

const char* AllocLineBuffers(uint16_t pid) {
    const HGLOBAL h1 = AllocResMem(pid, GHND, LINE_BUF_ROOM + LINE_BUF_SIZE);
    if (h1 == 0)
        return "ScanColor FAILED hBuf1 ALLOC";
    auto* p1 = static_cast<uint8_t*>(GlobalLock(h1));
    if (p1 == nullptr)
        return "ScanColor FAILED hBuf1 LOCK";
    const HGLOBAL h2 = AllocResMem(pid, GHND, LINE_BUF_SIZE);
    if (h2 == 0)
        return "ScanColor FAILED hBuf2 ALLOC";
    auto* p2 = static_cast<uint8_t*>(GlobalLock(h2));
    if (p2 == nullptr)
        return "ScanColor FAILED hBuf2 LOCK";
    /* Both stay locked until the transfer frees its blocks. */
    buf1 = p1 + LINE_BUF_ROOM;
    buf2 = p2;
    return nullptr;
}

HFILE ScanColorToFile(HFILE fh, uint32_t size) {
    const uint16_t w = LOWORD(size);
    const uint16_t h = HIWORD(size);
    if (!size_ok(w, h, MAX_COLOR_WIDTH) || !store_size(w, h))
        return HFILE_ERROR;
    if (!seek_to(fh, PXF_DATA_POS))
        return HFILE_ERROR;
    GammaRec rec;
    rec.count = static_cast<uint16_t>(3u * w);
    std::memcpy(rec.table, gt, sizeof rec.table);

    (void)scanner_put(SCANNER_ACK);
    SetScanStatus("Scanning Green Plane");
    /* Green lands in the middle of a line record: the reply is read to
     * buf1 + w - 4 so that its samples fill buf1[w .. 2w - 1], and the
     * whole record of 3w bytes goes out; red and blue replace the rest. */
    uint8_t* green_at = buf1 + w - LINE_HEAD;
    const UINT record = 3u * w;
    for (uint32_t y = 0; y < h; ++y) {
        if (scanner_read(reinterpret_cast<char*>(green_at), static_cast<int16_t>(w + LINE_EXTRA)) !=
            0) {
            MyAlert(hMainWnd, "Failed scanner_read green");
            return HFILE_ERROR;
        }
        const uint8_t* out = gr != 0 ? L_GammaL(buf2, buf1, &rec) : buf1;
        if (!write_all(fh, out, record)) {
            MyAlert(hMainWnd, "Failed scanner_wr green");
            return HFILE_ERROR;
        }
        line_timeouts();
        (void)scanner_put(SCANNER_ACK);
    }

    SetScanStatus("Scanning Red Plane");
    if (red_or_blue_plane(fh, w, h, PXF_DATA_POS, &rec, "Failed scanner_read red",
                          "Failed scanner_wr red") < 0)
        return HFILE_ERROR;
    SetScanStatus("Scanning Blue Plane");
    if (red_or_blue_plane(fh, w, h, PXF_DATA_POS + 2u * w, &rec, "Failed scanner_rd blue",
                          "Failed scanner_wr blue") < 0)
        return HFILE_ERROR;

    end_transfer();
    return fh;
}

HFILE ScanGrayToFile(HFILE fh, uint32_t size) {
    const uint16_t w = LOWORD(size);
    const uint16_t h = HIWORD(size);
    if (!size_ok(w, h, MAX_GRAY_WIDTH) || !store_size(w, h))
        return HFILE_ERROR;
    const bool prescan = imr == SCAN_MODE_PRESCAN;
    if (!seek_to(fh, prescan ? 0 : PXF_DATA_POS))
        return HFILE_ERROR;
    SetScanStatus(prescan ? "PreScanning image to file" : "Scanning Gray image to file");
    (void)scanner_put(SCANNER_ACK);

    for (uint32_t y = 0; y < h; ++y) {
        if (scanner_read(reinterpret_cast<char*>(buf1), static_cast<int16_t>(w + LINE_EXTRA)) !=
            0) {
            AlertR(STR_SCANNER_READ_FAILED);
            return HFILE_ERROR;
        }
        for (uint16_t i = 0; i < w; ++i) {
            uint8_t s = buf1[LINE_HEAD + i];
            if (gr != 0)
                s = gt[s];
            buf2[i] = GrayDispPal[s];
        }
        if (!write_all(fh, buf2, w)) {
            AlertR(STR_SCANNER_WRITE_FAILED);
            return HFILE_ERROR;
        }
        line_timeouts();
        (void)scanner_put(SCANNER_ACK);
    }

    end_transfer();
    return fh;
}

HFILE ScanBWToFile(HFILE fh, uint32_t size) {
    const uint16_t w = LOWORD(size);
    const uint16_t h = HIWORD(size);
    std::snprintf(send_buf, sizeof send_buf, "SBWTF:w= %u", w);
    RM_Report(PID_SLOW_SCAN, send_buf);
    std::snprintf(send_buf, sizeof send_buf, "SBWTF:h= %u", h);
    RM_Report(PID_SLOW_SCAN, send_buf);
    if (!size_ok(w, h, MAX_BW_WIDTH) || !store_size(w, h))
        return HFILE_ERROR;
    if (!seek_to(fh, PXF_DATA_POS))
        return HFILE_ERROR;
    SetScanStatus("Scanning B/W image to file");
    (void)scanner_put(SCANNER_ACK);

    /* 8 pixels a byte, the first in the most significant bit. */
    const uint16_t packed = static_cast<uint16_t>((w - 1u) / 8u + 1u);
    for (uint32_t y = 0; y < h; ++y) {
        /* A line lost here is told by the application's failed scan
         * alone. */
        if (scanner_read(reinterpret_cast<char*>(buf1),
                         static_cast<int16_t>(packed + LINE_EXTRA)) != 0)
            return HFILE_ERROR;
        const uint8_t* bits = buf1 + LINE_HEAD;
        for (uint16_t i = 0; i < w; ++i)
            buf2[i] = static_cast<uint8_t>((bits[i / 8u] >> (7u - i % 8u)) & 1u);
        if (!write_all(fh, buf2, w))
            return HFILE_ERROR;
        /* The last line is answered with CAN instead of ACK. */
        (void)scanner_put(y + 1 < h ? SCANNER_ACK : SCANNER_CAN);
        line_timeouts();
    }

    (void)scanner_put(SCANNER_CAN);
    return fh;
}

HFILE SlowScanToFile(LPCSTR name) {
    if (imr < SCAN_MODE_COLOR || imr > SCAN_MODE_BW) {
        std::snprintf(send_buf, sizeof send_buf, "Scan mode %d cannot be scanned to a file", imr);
        MyAlert(hMainWnd, send_buf);
        return HFILE_ERROR;
    }
    const HFILE fh = CreatePXfFile(name, imr);
    if (fh == HFILE_ERROR) {
        MyAlert(hMainWnd, "Failed CreateFile");
        return HFILE_ERROR;
    }
    gray_map_for_dither();
    (void)WritePXfHeaders(fh, static_cast<int16_t>(wr / 2), static_cast<int16_t>(hr / 2),
                          ScanDpi(dpir));

    HFILE result = HFILE_ERROR;
    const char* failed = AllocLineBuffers(PID_SLOW_SCAN);
    if (failed != nullptr) {
        MyAlert(hMainWnd, failed);
    } else if (SetSlowScan() == 0) {
        fast_timeout = longDelay;
        read_timeout = longDelay;
        const bool planes = imr == SCAN_MODE_COLOR || imr == SCAN_MODE_OPTGRAY;
        uint8_t reply[4] = {0, 0, 0, 0};
        if (scanner_write(planes ? "s0" : "s5", 2) != 0) {
            FailScan(hMainWnd, "Failed StartScan Command [S]");
        } else if (GetSizes(reinterpret_cast<char*>(reply), 0) != 0) {
            FailScan(hMainWnd, "Failed to Get Scan Size");
        } else {
            const uint32_t size = ReplySize(reply);
            if (planes)
                result = ScanColorToFile(fh, size);
            else if (imr == SCAN_MODE_GRAY)
                result = ScanGrayToFile(fh, size);
            else
                result = ScanBWToFile(fh, size);
        }
    }
    free_line_buffers(PID_SLOW_SCAN);
    if (result < 0) {
        /* What was written stays on disk; only the handle goes. */
        _lclose(fh);
        return result;
    }
    return fh;
}
