/*
 * The scan rectangle.
 */
#include "scan/rtools.h"

#include "core/pixapp.h"

int SetFullScanBed(const ScanInfoRec* info) {
    Rect.left = 0;
    Rect.top = 0;
    Rect.right = 200;
    /* The bed's length in steps of 0.04 inch, two bed pixels a step. */
    Rect.bottom = static_cast<int16_t>(static_cast<int>(info->bed_length / 0.04 * 2.0));
    return 0;
}

void correct_position(RECT* rect) {
    if (rect->right < rect->left) {
        const int16_t t = rect->left;
        rect->left = rect->right;
        rect->right = t;
    }
    if (rect->bottom < rect->top) {
        const int16_t t = rect->top;
        rect->top = rect->bottom;
        rect->bottom = t;
    }
}
