/*
 * The Encapsulated PostScript writers: the image as one sampled picture of
 * one point per pixel, its samples as upper-case hexadecimal text. Colour
 * and gray from the rendered PXF file shown, true colour from the raw scan
 * file with the size of the rendered scan file.
 */
#ifndef PIXAPP_EPS_H
#define PIXAPP_EPS_H

#include <cstdint>

#include "pixplat/api.h"

/* The encoders write what they gathered once it exceeds this many bytes. */
#define EPS_GATHER_LIMIT 8000

/* Each writes the source to dest and returns 1, or 0 on any failure
 * (without a PalBuf at once); the files it opened are closed on every
 * path. */
int pxf2eps(const char* source, const char* dest, uint8_t* ScanBuf, uint8_t* EncBuf,
            uint8_t* PalBuf, uint8_t* LocalBuf);
int pxf2epsgray(const char* source, const char* dest, uint8_t* ScanBuf, uint8_t* EncBuf,
                uint8_t* PalBuf, uint8_t* LocalBuf);
/* source is the raw scan file; PalBuf is only tested for presence. */
int rgb2eps(const char* source, const char* dest, uint8_t* ScanBuf, uint8_t* EncBuf,
            uint8_t* PalBuf, uint8_t* LocalBuf);

/* Encode the strip_bytes / width rows of a strip into out and write them.
 * The gray encoder first builds the gray table in table. Return 1, or 0 on
 * a write failure. */
int put_eps_strip(const uint8_t* strip, const uint8_t* palette, uint8_t* out, uint16_t width,
                  HFILE fh, int unused, uint32_t strip_bytes);
int put_eps_gray_strip(const uint8_t* strip, const uint8_t* palette, uint8_t* out, uint16_t width,
                       HFILE fh, uint32_t strip_bytes, uint8_t* table);

#endif
