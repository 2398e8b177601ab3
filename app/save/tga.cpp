/*
 * TARGA writers. The 18-byte header, the colour map of a colour-mapped
 * file, then the rows without padding: a rendered source is read strip by
 * strip from its last rows up and written bottom row first (descriptor 0);
 * the raw scan is written top row first (descriptor 32).
 */
#include "save/tga.h"

#include <cstring>

#include "image/pxf.h"
#include "pixora/pxfrec.h"
#include "save/saveas.h"

namespace {

/* Source bytes per strip of the rendered and of the raw-scan writers. */
#define TGA_STRIP_BYTES 4096
#define TGA_TRUE_STRIP_BYTES 16384

/* A strip and its rows turned bottom row first fit ScanBuf; its 24-bit
 * pixels fit EncBuf. */
static_assert(2 * TGA_STRIP_BYTES <= SCAN_BUF_SIZE && 3 * TGA_STRIP_BYTES <= ENC_BUF_SIZE);

/* Image types. */
enum : uint8_t { TGA_MAPPED = 1, TGA_TRUE = 2, TGA_GRAY = 3 };
#define TGA_TOP_FIRST 32

bool write_header(bool mapped, uint8_t type, uint8_t depth, uint8_t descriptor) {
    uint8_t hdr[TGA_HDR_SIZE];
    pack_le(hdr, "111 221 2222 11",
            {0, mapped ? 1u : 0u, type, 0, mapped ? 256u : 0u, mapped ? 24u : 0u, 0, 0, Scan_Width,
             Scan_Height, depth, descriptor});
    return put_strip(hdr, sizeof hdr, outfh) != 0;
}

/* Copies rows of width bytes into out, the last row first. */
void reverse_rows(uint8_t* out, const uint8_t* in, uint32_t rows, uint32_t width) {
    for (uint32_t k = 0; k < rows; ++k)
        std::memcpy(out + k * width, in + (rows - 1 - k) * width, width);
}

/* Line-planar rows of the raw scan (width red samples, then green, then
 * blue) straight into their pixels, as triplets through fmt_rgbtga24 would
 * give them: mode 1 blue, green, red; other modes the word (b / 8) +
 * (g / 8) x 32 + (r / 8) x 1024, low byte first. Returns the bytes
 * written. */
uint32_t planes_to_pixels(uint8_t* out, const uint8_t* planes, uint32_t width, uint32_t rows,
                          int mode) {
    uint8_t* o = out;
    for (uint32_t r = 0; r < rows; ++r) {
        const uint8_t* red = planes + 3 * width * r;
        const uint8_t* green = red + width;
        const uint8_t* blue = green + width;
        if (mode == 1) {
            for (uint32_t j = 0; j < width; ++j, o += 3) {
                o[0] = blue[j];
                o[1] = green[j];
                o[2] = red[j];
            }
        } else {
            for (uint32_t j = 0; j < width; ++j, o += 2) {
                const uint32_t word = blue[j] / 8u + (green[j] / 8u) * 32u + (red[j] / 8u) * 1024u;
                o[0] = static_cast<uint8_t>(word);
                o[1] = static_cast<uint8_t>(word >> 8);
            }
        }
    }
    return static_cast<uint32_t>(o - out);
}

/* Reads the rendered source's rows strip by strip from the bottom up, by
 * their offset from the pixel data; convert (strip, rows, out) writes the
 * strip's rows into out bottom row first and returns their length. */
template <typename Convert> bool write_bottom_up(uint8_t* in, uint8_t* out, Convert convert) {
    const uint32_t w = Scan_Width;
    const uint32_t rows_per_strip = TGA_STRIP_BYTES / w;
    if (w == 0 || rows_per_strip == 0)
        return false;
    uint32_t remaining = Scan_Height;
    while (remaining > 0) {
        const uint32_t rows = remaining < rows_per_strip ? remaining : rows_per_strip;
        const uint32_t first = remaining - rows;
        const LONG pos = static_cast<LONG>(PXF_DATA_POS + first * w);
        if (seek_source(pos) != pos || get_strip(in, rows * w, infh) == 0)
            return false;
        const uint32_t bytes = convert(in, rows, out);
        if (put_strip(out, bytes, outfh) == 0)
            return false;
        remaining = first;
    }
    return true;
}

} // namespace

int pxf2tga8(const char* source, const char* dest, uint8_t* ScanBuf, uint8_t* EncBuf,
             uint8_t* PalBuf, uint8_t* LocalBuf) {
    if (PalBuf == nullptr || ScanBuf == nullptr || EncBuf == nullptr || LocalBuf == nullptr)
        return 0;
    if (!open_sized_save_files(source, dest))
        return finish_save(false);
    const bool mapped = ImgDescTable.image_class == PXF_CLASS_COLOR;
    if (!write_header(mapped, mapped ? TGA_MAPPED : TGA_GRAY, 8, 0))
        return finish_save(false);
    if (mapped) {
        for (int i = 0; i < 256; ++i) {
            ScanBuf[3 * i] = static_cast<uint8_t>(PalBuf[3 * i + 2] * 4u);
            ScanBuf[3 * i + 1] = static_cast<uint8_t>(PalBuf[3 * i + 1] * 4u);
            ScanBuf[3 * i + 2] = static_cast<uint8_t>(PalBuf[3 * i] * 4u);
        }
        if (put_strip(ScanBuf, PAL_BUF_SIZE, outfh) == 0)
            return finish_save(false);
    } else {
        build_gray_table(LocalBuf, PalBuf, ImgDescTable.levels);
    }
    /* A gray table that maps every value onto itself is not applied. */
    const bool gray = !mapped && !is_identity_table(LocalBuf);
    const uint32_t w = Scan_Width;
    return finish_save(
        write_bottom_up(EncBuf, ScanBuf, [&](uint8_t* in, uint32_t rows, uint8_t* out) {
            reverse_rows(out, in, rows, w);
            if (gray)
                tif2gray(out, rows * w, LocalBuf);
            return rows * w;
        }));
}

int pxf2tga24(const char* source, const char* dest, uint8_t* ScanBuf, uint8_t* EncBuf,
              uint8_t* PalBuf, int16_t code) {
    if (PalBuf == nullptr || ScanBuf == nullptr || EncBuf == nullptr)
        return 0;
    const int mode = code == 15 ? 1 : 0;
    const uint32_t depth = mode == 1 ? 3 : 2;
    if (!open_sized_save_files(source, dest) ||
        !write_header(false, TGA_TRUE, static_cast<uint8_t>(8 * depth), 0))
        return finish_save(false);
    const uint32_t w = Scan_Width;
    return finish_save(
        write_bottom_up(ScanBuf, EncBuf, [&](uint8_t* in, uint32_t rows, uint8_t* out) {
            /* The strip's rows bottom row first behind the strip in ScanBuf,
             * then their pixels in one pass. */
            uint8_t* flipped = in + TGA_STRIP_BYTES;
            reverse_rows(flipped, in, rows, w);
            fmt_tga24(out, flipped, rows * w, PalBuf, mode);
            return rows * w * depth;
        }));
}

int rgb2tga24(const char* source, const char* dest, uint8_t* ScanBuf, uint8_t* EncBuf,
              int16_t code) {
    if (ScanBuf == nullptr || EncBuf == nullptr)
        return 0;
    const int mode = code == 16 ? 1 : 0;
    infh = _lopen(source, READ);
    if (infh == HFILE_ERROR || seek_source(PXF_DATA_POS) != PXF_DATA_POS)
        return finish_save(false);
    outfh = _lcreat(dest, 0);
    if (outfh == HFILE_ERROR)
        return finish_save(false);
    const HFILE scan = _lopen(RENDERED_SCAN_FILE, READ);
    if (scan == HFILE_ERROR)
        return finish_save(false);
    const bool sized = get_img_info(scan, &Scan_Width, &Scan_Height) != 0;
    if (_lclose(scan) != 0 || !sized)
        return finish_save(false);

    const uint32_t w = Scan_Width;
    SaveStrips plan;
    if (plan_save_strips(TGA_TRUE_STRIP_BYTES, 3 * w, Scan_Height, &plan) == 0 ||
        !write_header(false, TGA_TRUE, mode == 1 ? 24 : 16, TGA_TOP_FIRST))
        return finish_save(false);
    for (uint32_t s = 0; s < plan.count; ++s) {
        const uint32_t rows = s + 1 == plan.count ? plan.last_rows : plan.rows;
        const uint32_t bytes = rows * 3 * w;
        if (get_strip(ScanBuf, bytes, infh) == 0)
            return finish_save(false);
        const uint32_t out_bytes = planes_to_pixels(EncBuf, ScanBuf, w, rows, mode);
        if (put_strip(EncBuf, out_bytes, outfh) == 0)
            return finish_save(false);
    }
    return finish_save(true);
}
