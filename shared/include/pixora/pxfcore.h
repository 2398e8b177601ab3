/*
 * What every module's PXF routines share: filling the file header and the
 * image descriptors, the creation palettes, the level map, the raw-scan
 * header block, and the one check of a descriptor read from a file. No
 * globals and no file access: each module keeps its own static records and
 * writes them itself.
 */
#ifndef PIXORA_PXFCORE_H
#define PIXORA_PXFCORE_H

#include <cstdint>

#include "pixora/pxfrec.h"

/* Limits of a descriptor that the readers can handle: the strip buffer of
 * a copy holds 16384 bytes, a palette 256 entries. */
#define PXF_MAX_WIDTH 16384
#define PXF_MAX_LEVELS 256

/* Size of the raw-scan header block: header, descriptor and the 768-byte
 * level-map table, everything in front of the pixel data. */
#define PXF_RAW_HDR_SIZE PXF_DATA_POS

/* How a file is created for a scan mode: the image class, the number of
 * palette levels (MAX_COLOR, also the level count of the level map), the
 * palette step and the descriptor's level count. */
struct PXfCreateParams {
    uint16_t image_class;
    int16_t levels;      /* 1 for black and white */
    int16_t step;        /* 64 / levels, raised to 1 when it comes out 0 */
    int16_t desc_levels; /* 2 for black and white */
};

/* Fills the 64-byte file header: "PXF", the constants 256, 64, 1, 64 and
 * the reserved bytes. */
void pxf_fill_file_spec(FileSpecHdrRec* hdr);

/* 1 when the header's magic is "PXF" compared as a NUL-terminated string,
 * exactly and with case; whatever follows the NUL does not matter. */
int pxf_magic_ok(const FileSpecHdrRec* hdr);

/* The level count a rendered file's descriptor carries: a black-and-white
 * image always has 2. */
uint16_t pxf_rendered_levels(uint16_t image_class, int16_t levels);

/* Fills a rendered file's descriptor: one byte per pixel indexing the
 * palette, version "1.1", 24-bit palette entries, palette at 192 and data
 * at 960. */
void pxf_fill_rendered_desc(ImgDescTableRec* desc, uint16_t image_class, uint16_t width,
                            uint16_t height, int16_t levels);

/* Bits per pixel and data size of a raw scan of the given mode: 24 bits
 * line-planar for colour and optimised gray, 1 bit for black and white
 * (packed rows, although the file holds a byte per pixel), 8 bits for gray
 * and any other mode. The size is the full product in 32 bits. */
uint8_t pxf_raw_bits(int16_t scan_mode);
uint32_t pxf_raw_data_size(int16_t scan_mode, uint16_t width, uint16_t height);

/* Fills a raw scan file's descriptor for the scan mode. The version stays
 * empty; pal_entry_bits is 24 from the driver's descriptor writer and 0
 * from the raw-scan header writers. */
void pxf_fill_raw_desc(ImgDescTableRec* desc, int16_t scan_mode, uint16_t width, uint16_t height,
                       int16_t levels, uint16_t pal_entry_bits);

/* Pixels of a raw scan along one side: trunc(resolution x extent x 0.04)
 * in double precision, for an extent in steps of 0.04 inch and a
 * resolution in dots per inch; kept within 0..65535. */
uint16_t pxf_raw_pixels(int extent, int resolution);

/* Builds the 960 bytes in front of a raw scan's pixel data: the header, the
 * descriptor (pal_entry_bits 0) and the 768-byte table that holds the level
 * map. */
void pxf_build_raw_headers(uint8_t out[PXF_RAW_HDR_SIZE], int16_t scan_mode, int width_extent,
                           int height_extent, int resolution, int16_t levels,
                           const uint8_t table[PXF_PAL_SIZE]);

/* The creation parameters of a rendered or raw file from ScanState's mode,
 * dither switch and level count. A level count of 0 counts as 256. */
PXfCreateParams pxf_create_params(int16_t scan_mode, int16_t dither, int16_t levels);

/* The creation palette: entry i = (v, v, v) with v = i x step for
 * i < levels, every later entry (63, 63, 63). */
void pxf_fill_create_palette(uint8_t pal[PXF_PAL_SIZE], int16_t levels, int16_t step);

/* The level map for the given number of levels: map[s] = trunc(s / step)
 * with step = 256 / levels, both in single precision, limited to 0..255.
 * A level count of 0 counts as 256. */
void pxf_fill_level_map(uint8_t map[256], int levels);

/* Checks a descriptor read from a file before its sizes, offsets or level
 * count are used: class 0, 1 or 3, width 1..16384, height at least 1,
 * levels 1..256, palette at 192 and data at 960. Returns null when the
 * descriptor is usable, else a short text naming the problem. */
const char* pxf_desc_problem(const ImgDescTableRec* desc);

#endif
