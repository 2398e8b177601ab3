/*
 * Readying a scan's render.
 */
#include "render/prep.h"

#include <cstring>

#include "image/pxf.h"
#include "pixora/pxfcore.h"
#include "render/render.h"

// Puts the shared palette tables and ImgDescTable into their starting state; in a colour render,
// positions that no box fills are later written as white.
void PrepareScanRender(int16_t scan_mode, int16_t dither, int16_t levels) {
    std::memset(rm, 63, sizeof rm);
    std::memset(gm, 63, sizeof gm);
    std::memset(bm, 63, sizeof bm);
    const PXfCreateParams p = pxf_create_params(scan_mode, dither, levels);
    ImgDescTable.image_class = p.image_class;
    ImgDescTable.levels = static_cast<uint16_t>(p.desc_levels);
}
