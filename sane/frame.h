// The frame of a scan: the area in the scanner's steps of 1/25 inch, the
// resolution and the mode, and the image that follows from them. The
// parameters a frontend gets before the scan come from here, and the
// scanner's size reply is checked against the same numbers.
#pragma once

#include <sane/sane.h>

// The bed: 4.0 x 6.4 inches in steps of 1/25 inch.
constexpr int kBedSteps[2] = {100, 160};
constexpr int kStepsPerInch = 25;

enum class ScanKind { Color, Gray, Lineart };

struct Frame {
    int left = 0, top = 0, width = 0, height = 0; // 1/25 inch
    int dpi = 50;                                 // 50, 100 or 200
    ScanKind kind = ScanKind::Color;

    bool empty() const { return width <= 0 || height <= 0; }
    int pixels() const { return width * dpi / kStepsPerInch; }
    int lines() const { return height * dpi / kStepsPerInch; }
    // Bytes of one line as sane_read delivers it.
    int bytes_per_line() const;
    // The size reply the scanner must give: pixels, lines per plane.
    bool matches(unsigned reply_width, unsigned reply_height) const {
        return reply_width == static_cast<unsigned>(pixels()) &&
               reply_height == static_cast<unsigned>(lines());
    }
};

SANE_Parameters ParametersOf(const Frame& f);

// The resolution index the scanner's protocol uses.
int DpiIndex(int dpi);
// The scan mode of the shared records (SCAN_MODE_...).
int ScanModeOf(ScanKind kind);
