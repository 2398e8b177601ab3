/*
 * TIFF 5.0 writers. A file is laid out as: the 8-byte header, the
 * bits-per-sample values (true colour only), the 20-byte creator block,
 * the resolutions, the colour map (palette colour only), the strips, the
 * strip offsets, the strip byte counts and the directory; the header's
 * directory offset is filled in last.
 */
#include "save/tif.h"

#include <cstring>

#include "image/pxf.h"
#include "image/tlp.h"
#include "pixora/pxfrec.h"
#include "save/saveas.h"

namespace {

enum TifKind { TIF_COLOUR, TIF_GRAY, TIF_BW, TIF_TRUE };

/* Field types of a directory entry. */
enum : uint16_t { TIF_ASCII = 2, TIF_SHORT = 3, TIF_LONG = 4, TIF_RATIONAL = 5 };

const char CREATOR_TEXT[] = "Pixora 2.0";
#define CREATOR_SIZE 20
#define CMAP_BYTES (3 * 256 * 2)

/* Bytes of a strip that the colour and gray strips, and the true-colour
 * strips, may take; the black-and-white strips take at most
 * BW_STRIP_BYTES packed bytes. */
#define TIF_STRIP_BYTES 8192
#define BW_STRIP_BYTES 1024
/* Where the strip tables are kept: offsets, then byte counts. */
#define TABLE_COUNTS_AT 4096
#define BW_OFFSETS_AT 8192
#define BW_COUNTS_AT 12288

struct TifFile {
    TifKind kind;
    uint16_t width;
    uint16_t height;
    SaveStrips plan;
    uint32_t row_bytes; /* bytes of a row in the file */
    uint32_t pos;       /* bytes written so far */
    uint32_t bps_pos;
    uint32_t creator_pos;
    uint32_t res_pos;
    uint32_t cmap_pos;
    uint8_t* offsets;
    uint8_t* counts;
};

bool write_block(TifFile& t, const uint8_t* data, uint32_t bytes) {
    if (put_strip(data, bytes, outfh) == 0)
        return false;
    t.pos += bytes;
    return true;
}

/* Reads the size from the PXF header of fh, keeping the image class the
 * static descriptor holds. */
bool read_size(HFILE fh, TifFile& t) {
    const uint16_t kept_class = ImgDescTable.image_class;
    const bool ok = get_img_info(fh, &t.width, &t.height) != 0;
    ImgDescTable.image_class = kept_class;
    Scan_Width = t.width;
    Scan_Height = t.height;
    return ok;
}

/* Rows per strip and strips for the kind; the strip tables must hold the
 * strips. */
bool plan_strips(TifFile& t) {
    uint32_t buf_bytes = TIF_STRIP_BYTES;
    switch (t.kind) {
    case TIF_COLOUR:
    case TIF_GRAY:
        t.row_bytes = t.width;
        break;
    case TIF_BW:
        t.row_bytes = (t.width + 7u) / 8u;
        buf_bytes = BW_STRIP_BYTES;
        break;
    case TIF_TRUE:
        t.row_bytes = 3u * t.width;
        break;
    }
    return plan_save_strips(buf_bytes, t.row_bytes, t.height, &t.plan) != 0 &&
           t.plan.count <= TIF_MAX_STRIPS;
}

/* The header with a directory offset of 0, the bits-per-sample values of
 * a true-colour file, the creator block and the resolutions. */
bool write_head(TifFile& t, uint8_t* scratch) {
    uint8_t* p = scratch;
    p += pack_le(p, "1124", {'I', 'I', 42, 0});
    if (t.kind == TIF_TRUE) {
        t.bps_pos = static_cast<uint32_t>(p - scratch);
        p += pack_le(p, "222", {8, 8, 8});
    }
    t.creator_pos = static_cast<uint32_t>(p - scratch);
    std::memset(p, 0, CREATOR_SIZE);
    std::memcpy(p, CREATOR_TEXT, sizeof CREATOR_TEXT - 1);
    p += CREATOR_SIZE;
    t.res_pos = static_cast<uint32_t>(p - scratch);
    p += pack_le(p, "4444", {1, 1, 1, 1});
    return write_block(t, scratch, static_cast<uint32_t>(p - scratch));
}

/* 256 red values, then green, then blue, each the palette value shifted
 * left by 10 bits. */
bool write_colour_map(TifFile& t, const uint8_t* palette, uint8_t* scratch) {
    t.cmap_pos = t.pos;
    for (int c = 0; c < 3; ++c) {
        for (int i = 0; i < 256; ++i)
            pack_le(scratch + 2 * (256 * c + i), "2", {palette[3 * i + c] * 1024u});
    }
    return write_block(t, scratch, CMAP_BYTES);
}

uint32_t strip_rows(const TifFile& t, uint32_t strip) {
    return strip + 1 == t.plan.count ? t.plan.last_rows : t.plan.rows;
}

void note_strip(TifFile& t, uint32_t strip) {
    pack_le(t.offsets + 4 * strip, "4", {t.pos});
    pack_le(t.counts + 4 * strip, "4", {strip_rows(t, strip) * t.row_bytes});
}

/* The strips of a rendered source, from its pixel data at 960; the gray
 * table, where there is one, is applied to every byte. */
bool write_rendered_strips(TifFile& t, uint8_t* ScanBuf, uint8_t* EncBuf, const uint8_t* table) {
    if (seek_source(PXF_DATA_POS) != PXF_DATA_POS)
        return false;
    for (uint32_t s = 0; s < t.plan.count; ++s) {
        const uint32_t rows = strip_rows(t, s);
        const uint32_t src_bytes = rows * t.width;
        note_strip(t, s);
        if (t.kind == TIF_BW) {
            if (get_strip(ScanBuf, src_bytes, infh) == 0)
                return false;
            cm2bilevel(EncBuf, ScanBuf, t.width, t.row_bytes, rows);
        } else {
            if (get_strip(EncBuf, src_bytes, infh) == 0)
                return false;
            if (table != nullptr)
                tif2gray(EncBuf, src_bytes, table);
        }
        if (!write_block(t, EncBuf, rows * t.row_bytes))
            return false;
    }
    return true;
}

uint8_t* put_entry(uint8_t* p, uint16_t tag, uint16_t type, uint32_t count, uint32_t value) {
    return p + pack_le(p, "2244", {tag, type, count, value});
}

/* The strip tables, the directory and its offset in the header. */
bool write_tail(TifFile& t, uint8_t* scratch) {
    const uint32_t n = t.plan.count;
    const uint32_t offsets_pos = t.pos;
    if (!write_block(t, t.offsets, 4 * n))
        return false;
    const uint32_t counts_pos = t.pos;
    if (!write_block(t, t.counts, 4 * n))
        return false;
    const uint32_t dir_pos = t.pos;

    const bool rgb = t.kind == TIF_TRUE;
    const uint32_t bits = t.kind == TIF_BW ? 1 : 8;
    uint32_t photometric = 1;
    if (t.kind == TIF_COLOUR)
        photometric = 3;
    else if (rgb)
        photometric = 2;
    const uint32_t first_offset = t.offsets[0] | t.offsets[1] << 8 | t.offsets[2] << 16 |
                                  static_cast<uint32_t>(t.offsets[3]) << 24;
    const uint32_t first_count = t.counts[0] | t.counts[1] << 8 | t.counts[2] << 16 |
                                 static_cast<uint32_t>(t.counts[3]) << 24;

    uint8_t* p = scratch + 2;
    p = put_entry(p, 254, TIF_LONG, 1, 0);
    p = put_entry(p, 256, TIF_LONG, 1, t.width);
    p = put_entry(p, 257, TIF_LONG, 1, t.height);
    if (rgb)
        p = put_entry(p, 258, TIF_SHORT, 3, t.bps_pos);
    else
        p = put_entry(p, 258, TIF_SHORT, 1, bits);
    p = put_entry(p, 259, TIF_SHORT, 1, 1);
    p = put_entry(p, 262, TIF_SHORT, 1, photometric);
    p = put_entry(p, 273, TIF_LONG, n, n == 1 ? first_offset : offsets_pos);
    p = put_entry(p, 277, TIF_SHORT, 1, rgb ? 3 : 1);
    p = put_entry(p, 278, TIF_LONG, 1, t.plan.rows);
    p = put_entry(p, 279, TIF_LONG, n, n == 1 ? first_count : counts_pos);
    p = put_entry(p, 280, TIF_SHORT, 1, 0);
    p = put_entry(p, 281, TIF_SHORT, 1, 255);
    p = put_entry(p, 282, TIF_RATIONAL, 1, t.res_pos);
    p = put_entry(p, 283, TIF_RATIONAL, 1, t.res_pos + 8);
    p = put_entry(p, 296, TIF_SHORT, 1, 1);
    p = put_entry(p, 305, TIF_ASCII, sizeof CREATOR_TEXT, t.creator_pos);
    if (t.kind == TIF_COLOUR)
        p = put_entry(p, 320, TIF_SHORT, CMAP_BYTES / 2, t.cmap_pos);
    const uint32_t entries = static_cast<uint32_t>(p - scratch - 2) / 12;
    pack_le(scratch, "2", {entries});
    p += pack_le(p, "4", {0});
    if (!write_block(t, scratch, static_cast<uint32_t>(p - scratch)))
        return false;

    uint8_t head[8];
    if (flush_save_output() == 0 || _llseek(outfh, 0, 0) != 0 ||
        get_strip(head, sizeof head, outfh) == 0)
        return false;
    pack_le(head + 4, "4", {dir_pos});
    return _llseek(outfh, 0, 0) == 0 && put_strip(head, sizeof head, outfh) != 0;
}

/* The palette colour, gray and black-and-white writers. */
int write_rendered(TifKind kind, const char* source, const char* dest, uint8_t* ScanBuf,
                   uint8_t* EncBuf, uint8_t* PalBuf, uint8_t* LocalBuf) {
    if (PalBuf == nullptr || ScanBuf == nullptr || EncBuf == nullptr ||
        (kind == TIF_GRAY && LocalBuf == nullptr))
        return 0;
    TifFile t{};
    t.kind = kind;
    if (!open_save_files(source, dest) || !read_size(infh, t) || !plan_strips(t))
        return finish_save(false);
    if (kind == TIF_BW) {
        t.offsets = EncBuf + BW_OFFSETS_AT;
        t.counts = EncBuf + BW_COUNTS_AT;
    } else {
        t.offsets = ScanBuf;
        t.counts = ScanBuf + TABLE_COUNTS_AT;
    }
    /* A gray table that maps every value onto itself (a gray image of 256
     * levels) is not applied. */
    const uint8_t* table = nullptr;
    if (kind == TIF_GRAY) {
        build_gray_table(LocalBuf, PalBuf, ImgDescTable.levels);
        if (!is_identity_table(LocalBuf))
            table = LocalBuf;
    }

    bool ok = write_head(t, EncBuf);
    if (ok && kind == TIF_COLOUR)
        ok = write_colour_map(t, PalBuf, EncBuf);
    ok = ok && write_rendered_strips(t, ScanBuf, EncBuf, table) && write_tail(t, EncBuf);
    return finish_save(ok);
}

/* The size of the raw scan: that of the rendered scan file. */
bool read_scan_size(TifFile& t) {
    const HFILE fh = _lopen(RENDERED_SCAN_FILE, READ);
    if (fh == HFILE_ERROR)
        return false;
    const bool ok = read_size(fh, t);
    return _lclose(fh) == 0 && ok;
}

bool write_true_strips(TifFile& t, uint8_t* EncBuf, uint8_t* Strip2Buf) {
    for (uint32_t s = 0; s < t.plan.count; ++s) {
        const uint32_t bytes = strip_rows(t, s) * t.row_bytes;
        note_strip(t, s);
        if (get_strip(Strip2Buf, bytes, infh) == 0)
            return false;
        const RGBLDesc desc{t.width, bytes};
        RGBL_RGBT_BUF(EncBuf, Strip2Buf, &desc);
        if (!write_block(t, EncBuf, bytes))
            return false;
    }
    return true;
}

} // namespace

int pxf2tif(const char* source, const char* dest, uint8_t* ScanBuf, uint8_t* EncBuf,
            uint8_t* PalBuf) {
    return write_rendered(TIF_COLOUR, source, dest, ScanBuf, EncBuf, PalBuf, nullptr);
}

int pxf2tifgray(const char* source, const char* dest, uint8_t* ScanBuf, uint8_t* EncBuf,
                uint8_t* PalBuf, uint8_t* LocalBuf) {
    return write_rendered(TIF_GRAY, source, dest, ScanBuf, EncBuf, PalBuf, LocalBuf);
}

int pxf2tif2(const char* source, const char* dest, uint8_t* ScanBuf, uint8_t* EncBuf,
             uint8_t* PalBuf, uint8_t* LocalBuf) {
    return write_rendered(TIF_BW, source, dest, ScanBuf, EncBuf, PalBuf, LocalBuf);
}

int rgb2tif24(const char* source, const char* dest, uint8_t* ScanBuf, uint8_t* EncBuf,
              uint8_t* PalBuf, uint8_t* Strip2Buf) {
    if (PalBuf == nullptr || ScanBuf == nullptr || EncBuf == nullptr || Strip2Buf == nullptr)
        return 0;
    TifFile t{};
    t.kind = TIF_TRUE;
    if (!open_save_files(source, dest) || seek_source(PXF_DATA_POS) != PXF_DATA_POS ||
        !read_scan_size(t) || !plan_strips(t))
        return finish_save(false);
    t.offsets = ScanBuf;
    t.counts = ScanBuf + TABLE_COUNTS_AT;
    const bool ok =
        write_head(t, EncBuf) && write_true_strips(t, EncBuf, Strip2Buf) && write_tail(t, EncBuf);
    return finish_save(ok);
}
