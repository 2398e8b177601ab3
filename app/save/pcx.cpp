/*
 * PCX writers. Rows go from the top down, each row (or each plane of a
 * row) encoded on its own; the 8-bit file ends with the byte 12 and the
 * palette scaled to 8 bits.
 */
#include "save/pcx.h"

#include <cstring>

#include "image/pxf.h"
#include "pixora/pxfrec.h"
#include "save/enc_pcx.h"
#include "save/saveas.h"

namespace {

#define PCX_HRES 640
#define PCX_VRES 480
/* Source bytes per strip of the 8-bit and of the 16-colour writer. */
#define PCX_STRIP_BYTES 16384
#define PCX16_STRIP_BYTES 8192
#define PCX_PAL_MARK 12

/* Encodes every row of the source's pixel data, strip by strip, with
 * encode (row) and flushes the encoder. */
template <typename Encode>
bool encode_rows(uint8_t* ScanBuf, uint8_t* EncBuf, uint32_t strip_limit, Encode encode) {
    const uint16_t w = Scan_Width;
    SaveStrips plan;
    if (plan_save_strips(strip_limit, w, Scan_Height, &plan) == 0 ||
        seek_source(PXF_DATA_POS) != PXF_DATA_POS)
        return false;
    for (uint32_t s = 0; s < plan.count; ++s) {
        const uint32_t rows = s + 1 == plan.count ? plan.last_rows : plan.rows;
        if (get_strip(ScanBuf, rows * w, infh) == 0)
            return false;
        for (uint32_t r = 0; r < rows; ++r) {
            if (encode(ScanBuf + r * w) == 0)
                return false;
        }
    }
    return pcxbuf_flush(outfh, EncBuf) != 0;
}

} // namespace

uint8_t* fill_pcx_header(uint8_t* hdr, uint16_t hres, uint16_t vres, uint16_t width,
                         uint16_t height, int eight_bit, const uint8_t* pal48) {
    const bool eight = eight_bit != 0;
    pack_le(hdr, "1111 2222 22",
            {10, 5, 1, eight ? 8u : 1u, 0, 0, width - 1u, height - 1u, hres, vres});
    if (!eight && pal48 != nullptr)
        std::memcpy(hdr + 16, pal48, 48);
    pack_le(hdr + 64, "11 2 2", {0, eight ? 1u : 4u, eight ? width : pcx16_plane_bytes(width), 1});
    return hdr;
}

int pxf2pcx(const char* source, const char* dest, uint8_t* ScanBuf, uint8_t* EncBuf,
            uint8_t* PalBuf) {
    if (PalBuf == nullptr || ScanBuf == nullptr || EncBuf == nullptr)
        return 0;
    uint8_t hdr[PCX_HDR_SIZE] = {};
    pcx_buf_count = 0;
    if (!open_sized_save_files(source, dest))
        return finish_save(false);
    const uint16_t w = Scan_Width;
    /* The gathered bytes and one line at two bytes a pixel must fit. */
    if (PCX_FLUSH_LIMIT + 2u * w > ENC_BUF_SIZE)
        return finish_save(false);
    fill_pcx_header(hdr, PCX_HRES, PCX_VRES, w, Scan_Height, 1, nullptr);
    if (put_strip(hdr, sizeof hdr, outfh) == 0)
        return finish_save(false);
    const bool ok = encode_rows(ScanBuf, EncBuf, PCX_STRIP_BYTES,
                                [&](const uint8_t* row) { return enc_pcx(row, w, outfh, EncBuf); });
    if (!ok)
        return finish_save(false);

    ScanBuf[0] = PCX_PAL_MARK;
    for (uint32_t i = 0; i < PAL_BUF_SIZE; ++i)
        ScanBuf[1 + i] = static_cast<uint8_t>(PalBuf[i] * 4u);
    return finish_save(put_strip(ScanBuf, 1 + PAL_BUF_SIZE, outfh) != 0);
}

int pxf2pcx16(const char* source, const char* dest, uint8_t* ScanBuf, uint8_t* EncBuf,
              uint8_t* PalBuf, uint8_t* LocalBuf) {
    if (PalBuf == nullptr || ScanBuf == nullptr || EncBuf == nullptr || LocalBuf == nullptr)
        return 0;
    uint8_t hdr[PCX_HDR_SIZE] = {};
    pcx_buf_count = 0;
    if (!open_sized_save_files(source, dest))
        return finish_save(false);
    const uint16_t w = Scan_Width;
    /* The row is split from LocalBuf, 8 pixels for each plane byte. */
    if (8u * pcx16_plane_bytes(w) > LOCAL_BUF_SIZE)
        return finish_save(false);
    const int colour = ImgDescTable.image_class == PXF_CLASS_COLOR ? 1 : 0;
    uint8_t* pal16 = PalBuf + (colour != 0 ? 3 : 0);
    for (int i = 0; i < 48; ++i)
        pal16[i] = static_cast<uint8_t>(pal16[i] * 4u);
    fill_pcx_header(hdr, PCX_HRES, PCX_VRES, w, Scan_Height, 0, pal16);
    if (put_strip(hdr, sizeof hdr, outfh) == 0)
        return finish_save(false);
    std::memset(LocalBuf, 0, LOCAL_BUF_SIZE);
    return finish_save(encode_rows(ScanBuf, EncBuf, PCX16_STRIP_BYTES, [&](const uint8_t* row) {
        return enc_pcx16(row, EncBuf, LocalBuf, w, outfh, colour);
    }));
}
