/*
 * What a scan readies before its image is created and rendered. The scan
 * command and pxftool's render both call it, so that the two cannot
 * differ.
 */
#ifndef PIXAPP_RENDER_PREP_H
#define PIXAPP_RENDER_PREP_H

#include <cstdint>

/* Fills every entry of rm, gm and bm with 63 (the value of palette
 * entries that no colour takes) and gives the rendered image's descriptor
 * the class and level count of the scan mode: colour class 0, gray class 1
 * (class 3 with 2 levels when dithered to black and white), optimised gray
 * class 1, black and white class 3 with 2 levels. */
void PrepareScanRender(int16_t scan_mode, int16_t dither, int16_t levels);

#endif
