/*
 * The records of a PXF image file: the 64-byte file header, the 128-byte
 * image descriptor, the 768-byte palette block and the pixel data from
 * offset 960. Little-endian, no padding; every offset is checked at compile
 * time.
 */
#ifndef PIXORA_PXFREC_H
#define PIXORA_PXFREC_H

#include <bit>
#include <cstddef>
#include <cstdint>

/* Fields are stored in host byte order with no swapping here, so a record's bytes match the file
   only on a little-endian machine; any other target stops at this line. The packed structs give
   the byte layout, the macros place the blocks in the file, and the assertions at the end tie the
   two together. */
static_assert(std::endian::native == std::endian::little, "the records are little-endian");

/* Image classes of the descriptor. */
enum : uint16_t {
    /* The values are stored in files and skip 2, so a test for 0..3 would let through a class that
       has no meaning here. */
    PXF_CLASS_COLOR = 0,
    PXF_CLASS_GRAY = 1,
    PXF_CLASS_BW = 3,
};

/* Each position is the sum of the sizes before it: 64 + 128 = 192, and 192 + 768 = 960. The raw
   header writer puts the blocks out back to back without seeking, so a changed size must move
   every later position too. */
#define PXF_HDR_SIZE 64
#define PXF_DESC_SIZE 128
#define PXF_DESC_POS 64
#define PXF_PAL_POS 192
#define PXF_PAL_SIZE 768
#define PXF_DATA_POS 960

#pragma pack(push, 1)

struct FileSpecHdrRec {
    char magic[6]; /* "PXF" and zero bytes */
    uint16_t spec_const;
    uint16_t hdr_length;
    uint16_t image_count;
    uint16_t desc_offset;
    uint16_t reserved14;
    uint32_t reserved16;
    uint8_t reserved20[44]; /* 0xFF */
};

/* Packing matters here: reserved51 sits at an odd offset and data_offset at 54, so normal
   alignment would insert padding and shift what follows. */
struct ImgDescTableRec {
    uint16_t image_number;
    uint16_t desc_length;
    uint16_t image_class; /* PXF_CLASS_... */
    uint8_t reserved6;
    uint8_t reserved7;
    uint16_t line_planar; /* 1: each row holds a red, a green and a blue plane */
    uint16_t reserved10;
    uint16_t reserved12;
    uint16_t width;
    uint16_t height;
    /* A black-and-white raw scan says 1 here although its file holds a byte per pixel, so don't
       derive the stored row length from it. */
    uint8_t bits_per_pixel;
    uint8_t reserved19;
    /* Needs 16 bits, as the highest count, 256, overflows a byte. */
    uint16_t levels;
    uint8_t reserved22;
    uint8_t reserved23;
    uint32_t data_size;
    uint16_t reserved28;
    char version[16];
    uint16_t pal_entries;
    uint16_t pal_entry_bits;
    uint8_t reserved50;
    uint16_t reserved51;
    uint8_t reserved53;
    /* Counted from the start of the file, not from this record. */
    uint32_t data_offset;
    uint32_t pal_offset;
    uint32_t reserved62;
    uint32_t reserved66;
    uint8_t reserved70[58]; /* 0xFF */
};

#pragma pack(pop)

static_assert(sizeof(FileSpecHdrRec) == PXF_HDR_SIZE);
static_assert(offsetof(FileSpecHdrRec, magic) == 0);
static_assert(offsetof(FileSpecHdrRec, spec_const) == 6);
static_assert(offsetof(FileSpecHdrRec, hdr_length) == 8);
static_assert(offsetof(FileSpecHdrRec, image_count) == 10);
static_assert(offsetof(FileSpecHdrRec, desc_offset) == 12);
static_assert(offsetof(FileSpecHdrRec, reserved14) == 14);
static_assert(offsetof(FileSpecHdrRec, reserved16) == 16);
static_assert(offsetof(FileSpecHdrRec, reserved20) == 20);

/* Fills the gap the offset checks leave: reserved70 must end at 70 + 58 = 128. */
static_assert(sizeof(ImgDescTableRec) == PXF_DESC_SIZE);
static_assert(offsetof(ImgDescTableRec, image_number) == 0);
static_assert(offsetof(ImgDescTableRec, desc_length) == 2);
static_assert(offsetof(ImgDescTableRec, image_class) == 4);
static_assert(offsetof(ImgDescTableRec, reserved6) == 6);
static_assert(offsetof(ImgDescTableRec, reserved7) == 7);
static_assert(offsetof(ImgDescTableRec, line_planar) == 8);
static_assert(offsetof(ImgDescTableRec, reserved10) == 10);
static_assert(offsetof(ImgDescTableRec, reserved12) == 12);
static_assert(offsetof(ImgDescTableRec, width) == 14);
static_assert(offsetof(ImgDescTableRec, height) == 16);
static_assert(offsetof(ImgDescTableRec, bits_per_pixel) == 18);
static_assert(offsetof(ImgDescTableRec, reserved19) == 19);
static_assert(offsetof(ImgDescTableRec, levels) == 20);
static_assert(offsetof(ImgDescTableRec, reserved22) == 22);
static_assert(offsetof(ImgDescTableRec, reserved23) == 23);
static_assert(offsetof(ImgDescTableRec, data_size) == 24);
static_assert(offsetof(ImgDescTableRec, reserved28) == 28);
static_assert(offsetof(ImgDescTableRec, version) == 30);
static_assert(offsetof(ImgDescTableRec, pal_entries) == 46);
static_assert(offsetof(ImgDescTableRec, pal_entry_bits) == 48);
static_assert(offsetof(ImgDescTableRec, reserved50) == 50);
static_assert(offsetof(ImgDescTableRec, reserved51) == 51);
static_assert(offsetof(ImgDescTableRec, reserved53) == 53);
static_assert(offsetof(ImgDescTableRec, data_offset) == 54);
static_assert(offsetof(ImgDescTableRec, pal_offset) == 58);
static_assert(offsetof(ImgDescTableRec, reserved62) == 62);
static_assert(offsetof(ImgDescTableRec, reserved66) == 66);
static_assert(offsetof(ImgDescTableRec, reserved70) == 70);

#endif
