/*
 * The TIFF 5.0 writers: uncompressed, Intel byte order, one directory.
 * Palette colour, gray and black-and-white from the rendered PXF file
 * shown, true colour from the raw scan file with the size of the rendered
 * scan file.
 */
#ifndef PIXAPP_TIF_H
#define PIXAPP_TIF_H

#include <cstdint>

/* The strip tables hold at most this many entries each. */
#define TIF_MAX_STRIPS 1024

/* Each writes the source to dest and returns 1, or 0 on any failure
 * (without a PalBuf at once); the files it opened are closed on every
 * path. */
int pxf2tif(const char* source, const char* dest, uint8_t* ScanBuf, uint8_t* EncBuf,
            uint8_t* PalBuf);
int pxf2tifgray(const char* source, const char* dest, uint8_t* ScanBuf, uint8_t* EncBuf,
                uint8_t* PalBuf, uint8_t* LocalBuf);
/* PalBuf and LocalBuf are not read. */
int pxf2tif2(const char* source, const char* dest, uint8_t* ScanBuf, uint8_t* EncBuf,
             uint8_t* PalBuf, uint8_t* LocalBuf);
/* source is the raw scan file; PalBuf is not read; Strip2Buf is the second
 * strip buffer. */
int rgb2tif24(const char* source, const char* dest, uint8_t* ScanBuf, uint8_t* EncBuf,
              uint8_t* PalBuf, uint8_t* Strip2Buf);

#endif
