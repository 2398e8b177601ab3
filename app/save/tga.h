/*
 * The TARGA writers: uncompressed files of 8-bit gray, 8-bit colour-mapped,
 * 16-bit or 24-bit true-colour pixels. The rendered PXF file shown is
 * written bottom row first; the raw scan file top row first.
 */
#ifndef PIXAPP_TGA_H
#define PIXAPP_TGA_H

#include <cstdint>

#define TGA_HDR_SIZE 18

/* The gray file (code 11) for a gray or black-and-white source, the
 * colour-mapped file (code 12) for a colour source. */
int pxf2tga8(const char* source, const char* dest, uint8_t* ScanBuf, uint8_t* EncBuf,
             uint8_t* PalBuf, uint8_t* LocalBuf);
/* Code 15: 24-bit pixels; any other code 16-bit. */
int pxf2tga24(const char* source, const char* dest, uint8_t* ScanBuf, uint8_t* EncBuf,
              uint8_t* PalBuf, int16_t code);
/* source is the raw scan file, sized by the rendered scan file. Code 16:
 * 24-bit pixels; any other code 16-bit. */
int rgb2tga24(const char* source, const char* dest, uint8_t* ScanBuf, uint8_t* EncBuf,
              int16_t code);

/* Each returns 1, or 0 on any failure (the first two without a PalBuf at
 * once); the files it opened are closed on every path. */

#endif
