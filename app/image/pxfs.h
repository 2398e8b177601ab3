/*
 * Saving a PXF file under another name.
 */
#ifndef PIXAPP_PXFS_H
#define PIXAPP_PXFS_H

#include <cstdint>

/* Size of the strip buffer that the caller passes. */
#define PXF_STRIP_SIZE 16384

/* How a copy moves an image of width w and height h through the strip
 * buffer: rows per strip, bytes of a full strip, number of strips and
 * bytes of the last strip. */
struct PXfStrips {
    uint32_t rows;
    uint32_t strip_bytes;
    uint32_t count;
    uint32_t last_bytes;
};

/* Returns 0 when not even one row fits the strip buffer (or the image is
 * empty), else 1 with the plan filled. */
int pxf_plan_strips(uint16_t width, uint16_t height, PXfStrips* plan);

/* Saves the PXF file source as dest with the given 768-byte palette. When
 * both name the same file only the source's palette block is rewritten.
 * strip is the caller's 16384-byte buffer; work is not used. The source's
 * descriptor is checked before it is used. Returns 1 on success, 0 on any
 * failure (no message). */
int pxf2pxf(const char* source, const char* dest, uint8_t* strip, uint8_t* work,
            const uint8_t* palette);

#endif
