/*
 * The PXF record filling that the application, both driver builds and
 * SERSCAN compile in. Everything here works on records and byte buffers
 * only; the modules' own routines do the file access and keep the static
 * records.
 */
#include "pixora/pxfcore.h"

#include <cstring>

#include "pixora/scanrec.h"

namespace {

// The array size includes the terminating NUL, so each sizeof copy or compare covers four bytes:
// three characters and the NUL.
const char PXF_MAGIC[] = "PXF";
const char PXF_VERSION[] = "1.1";

/* Everything a descriptor holds whatever its kind: the numbering, the
 * reserved bytes, the palette description and the two offsets. */
void fill_common_desc(ImgDescTableRec* d, uint16_t pal_entry_bits) {
    // The clearing must come first: it wipes the whole record, so callers set their own fields
    // after this call, and whatever nobody sets stays 0.
    std::memset(d, 0, sizeof *d);
    d->image_number = 1;
    d->desc_length = PXF_DESC_SIZE;
    d->reserved19 = 1;
    d->pal_entries = 256;
    d->pal_entry_bits = pal_entry_bits;
    d->data_offset = PXF_DATA_POS;
    d->pal_offset = PXF_PAL_POS;
    std::memset(d->reserved70, 0xFF, sizeof d->reserved70);
}

// These two modes carry three bytes per pixel, which pxf_raw_bits reports as 24.
bool line_planar_mode(int16_t scan_mode) {
    return scan_mode == SCAN_MODE_COLOR || scan_mode == SCAN_MODE_OPTGRAY;
}

} // namespace

void pxf_fill_file_spec(FileSpecHdrRec* hdr) {
    std::memset(hdr, 0, sizeof *hdr);
    std::memcpy(hdr->magic, PXF_MAGIC, sizeof PXF_MAGIC);
    hdr->spec_const = 256;
    hdr->hdr_length = PXF_HDR_SIZE;
    hdr->image_count = 1;
    hdr->desc_offset = PXF_DESC_POS;
    std::memset(hdr->reserved20, 0xFF, sizeof hdr->reserved20);
}

int pxf_magic_ok(const FileSpecHdrRec* hdr) {
    /* "PXF" and its terminator: the four bytes decide, the two behind the
     * NUL are not part of the string. */
    return std::memcmp(hdr->magic, PXF_MAGIC, sizeof PXF_MAGIC) == 0 ? 1 : 0;
}

uint16_t pxf_rendered_levels(uint16_t image_class, int16_t levels) {
    return image_class == PXF_CLASS_BW ? 2 : static_cast<uint16_t>(levels);
}

// Rendered data takes one byte per pixel in every class, black and white included, so 100 x 50
// pixels give a data_size of 5000. The version text is written here and not in the raw descriptor,
// where it stays zero.
void pxf_fill_rendered_desc(ImgDescTableRec* desc, uint16_t image_class, uint16_t width,
                            uint16_t height, int16_t levels) {
    fill_common_desc(desc, 24);
    desc->image_class = image_class;
    desc->width = width;
    desc->height = height;
    desc->bits_per_pixel = 8;
    desc->levels = pxf_rendered_levels(image_class, levels);
    // Without the cast both factors would be promoted to signed int, and 65535 x 65535 would
    // overflow it; as unsigned 32-bit the product fits.
    desc->data_size = static_cast<uint32_t>(width) * height;
    std::memcpy(desc->version, PXF_VERSION, sizeof PXF_VERSION);
}

uint8_t pxf_raw_bits(int16_t scan_mode) {
    if (line_planar_mode(scan_mode))
        return 24;
    return scan_mode == SCAN_MODE_BW ? 1 : 8;
}

uint32_t pxf_raw_data_size(int16_t scan_mode, uint16_t width, uint16_t height) {
    switch (pxf_raw_bits(scan_mode)) {
    case 24:
        // For widths up to 16384 the product fits 32 bits at any height: 16384 x 65535 x 3 is
        // 3221176320.
        return static_cast<uint32_t>(width) * height * 3u;
    // Rows are rounded up to whole bytes: 16 pixels take 2 bytes, 17 take 3.
    case 1: {
        /* Packed rows as the scanner sends them; an empty row still counts
         * one byte, as the signed arithmetic of the formula gives. */
        const int row = (static_cast<int>(width) - 1) / 8 + 1;
        return static_cast<uint32_t>(row) * height;
    }
    default:
        return static_cast<uint32_t>(width) * height;
    }
}

void pxf_fill_raw_desc(ImgDescTableRec* desc, int16_t scan_mode, uint16_t width, uint16_t height,
                       int16_t levels, uint16_t pal_entry_bits) {
    fill_common_desc(desc, pal_entry_bits);
    // The class alone does not tell the layout: optimised gray is classed gray yet is line planar
    // with 24 bits, and raw black and white is also classed gray, told apart by its 1 bit per
    // pixel.
    desc->image_class = scan_mode == SCAN_MODE_COLOR ? PXF_CLASS_COLOR : PXF_CLASS_GRAY;
    desc->line_planar = line_planar_mode(scan_mode) ? 1 : 0;
    desc->width = width;
    desc->height = height;
    desc->bits_per_pixel = pxf_raw_bits(scan_mode);
    desc->levels = static_cast<uint16_t>(levels);
    desc->data_size = pxf_raw_data_size(scan_mode, width, height);
}

// The fraction is dropped: extent 3 at resolution 110 gives 13.2, hence 13 pixels.
uint16_t pxf_raw_pixels(int extent, int resolution) {
    const double pixels = static_cast<double>(resolution) * extent * 0.04;
    // Results outside 16 bits are settled before the cast, since converting an out-of-range double
    // is undefined. Zero or negative input gives 0, large input 65535.
    if (!(pixels > 0.0))
        return 0;
    if (pixels >= 65535.0)
        return 65535;
    return static_cast<uint16_t>(pixels);
}

void pxf_build_raw_headers(uint8_t out[PXF_RAW_HDR_SIZE], int16_t scan_mode, int width_extent,
                           int height_extent, int resolution, int16_t levels,
                           const uint8_t table[PXF_PAL_SIZE]) {
    FileSpecHdrRec hdr;
    ImgDescTableRec desc;
    pxf_fill_file_spec(&hdr);
    pxf_fill_raw_desc(&desc, scan_mode, pxf_raw_pixels(width_extent, resolution),
                      pxf_raw_pixels(height_extent, resolution), levels, 0);
    std::memcpy(out, &hdr, sizeof hdr);
    std::memcpy(out + PXF_DESC_POS, &desc, sizeof desc);
    std::memcpy(out + PXF_PAL_POS, table, PXF_PAL_SIZE);
}

PXfCreateParams pxf_create_params(int16_t scan_mode, int16_t dither, int16_t levels) {
    PXfCreateParams p;
    // Zero stands for 256 levels, which also keeps the division 64 / L below from dividing by
    // zero.
    const int16_t L = levels == 0 ? 256 : levels;
    // Dithered gray is created as black and white; in the other modes dither has no effect.
    const bool bw = scan_mode == SCAN_MODE_BW || (scan_mode == SCAN_MODE_GRAY && dither != 0);
    if (bw) {
        p.image_class = PXF_CLASS_BW;
        // With one level and step 1, pxf_fill_create_palette makes entry 0 black and all others
        // 63, while the descriptor still states two levels.
        p.levels = 1;
        p.step = 1;
        p.desc_levels = 2;
        return p;
    }
    p.image_class = scan_mode == SCAN_MODE_COLOR ? PXF_CLASS_COLOR : PXF_CLASS_GRAY;
    p.levels = L;
    // 16 levels give step 4, so the palette runs 0, 4 up to 60 and is 63 from entry 16 on. Above
    // 64 levels the quotient is 0 and is raised to 1.
    const int step = 64 / L;
    p.step = static_cast<int16_t>(step == 0 ? 1 : step);
    p.desc_levels = L;
    return p;
}

void pxf_fill_create_palette(uint8_t pal[PXF_PAL_SIZE], int16_t levels, int16_t step) {
    for (int i = 0; i < 256; ++i) {
        /* v stays within a byte: below 64 levels i x step < 64, above it
         * the step is 1. */
        const uint8_t v = i < levels ? static_cast<uint8_t>(i * step) : 63;
        pal[3 * i] = v;
        pal[3 * i + 1] = v;
        pal[3 * i + 2] = v;
    }
}

void pxf_fill_level_map(uint8_t map[256], int levels) {
    // With 16 levels the step is 16 and sample 255 maps to level 15; 0 counts as 256 and maps each
    // sample to itself.
    const float step = 256.0f / static_cast<float>(levels == 0 ? 256 : levels);
    for (int s = 0; s < 256; ++s) {
        const int level = static_cast<int>(static_cast<float>(s) / step);
        // The clamp matters for level counts outside 1 to 256: 512 would turn sample 255 into 510,
        // and a negative count gives negative levels.
        map[s] = static_cast<uint8_t>(level < 0 ? 0 : level > 255 ? 255 : level);
    }
}

// Reports the first failed check as a constant string the caller must not free, or null when all
// pass.
const char* pxf_desc_problem(const ImgDescTableRec* desc) {
    const uint16_t cls = desc->image_class;
    if (cls != PXF_CLASS_COLOR && cls != PXF_CLASS_GRAY && cls != PXF_CLASS_BW)
        return "image class is not 0, 1 or 3";
    if (desc->width < 1 || desc->width > PXF_MAX_WIDTH)
        return "width is not 1..16384";
    if (desc->height < 1)
        return "height is 0";
    if (desc->levels < 1 || desc->levels > PXF_MAX_LEVELS)
        return "levels is not 1..256";
    if (desc->pal_offset != PXF_PAL_POS)
        return "palette offset is not 192";
    if (desc->data_offset != PXF_DATA_POS)
        return "data offset is not 960";
    return nullptr;
}
