/*
 * Translates a scan frame into the line size and parameters a frontend gets and the resolution and
 * mode codes for the scanner.
 */
#include "frame.h"

#include "pixora/scanrec.h"

int Frame::bytes_per_line() const {
    switch (kind) {
    case ScanKind::Color:
        return 3 * pixels();
    case ScanKind::Gray:
        return pixels();
    case ScanKind::Lineart:
        // Rounds up to whole bytes: 6 pixels take (6 + 7) / 8 = 1 byte.
        return (pixels() + 7) / 8;
    }
    return 0;
}

SANE_Parameters ParametersOf(const Frame& f) {
    SANE_Parameters p{};
    p.format = f.kind == ScanKind::Color ? SANE_FRAME_RGB : SANE_FRAME_GRAY;
    p.last_frame = SANE_TRUE;
    p.depth = f.kind == ScanKind::Lineart ? 1 : 8;
    // A reversed area has a negative width or height; the zeros stay, so none reaches the
    // frontend.
    if (!f.empty()) {
        p.pixels_per_line = f.pixels();
        p.lines = f.lines();
        p.bytes_per_line = f.bytes_per_line();
    }
    return p;
}

int DpiIndex(int dpi) {
    return dpi == 100 ? 1 : dpi == 200 ? 2 : 0;
}

int ScanModeOf(ScanKind kind) {
    switch (kind) {
    case ScanKind::Color:
        return SCAN_MODE_COLOR;
    case ScanKind::Gray:
        return SCAN_MODE_GRAY;
    case ScanKind::Lineart:
        return SCAN_MODE_BW;
    }
    return SCAN_MODE_GRAY;
}
