/*
 * The PCX writers: run-length encoded PCX version 5 files, 8 bits per
 * pixel with a 256-entry palette at the end, or four bit planes of 16
 * colours with the palette in the header.
 */
#ifndef PIXAPP_PCX_H
#define PIXAPP_PCX_H

#include <cstdint>

#define PCX_HDR_SIZE 128

/* Fills a zeroed 128-byte header for an image of width x height: 8 bits
 * and one plane when eight_bit is set, else 1 bit and four planes with the
 * 16 entries of pal48 (red, green, blue) as its palette. Returns hdr. */
uint8_t* fill_pcx_header(uint8_t* hdr, uint16_t hres, uint16_t vres, uint16_t width,
                         uint16_t height, int eight_bit, const uint8_t* pal48);

/* Each writes the rendered source to dest and returns 1, or 0 on any
 * failure (without a PalBuf at once); the files it opened are closed on
 * every path. pxf2pcx16 scales the 16 palette entries of its header in
 * PalBuf. */
int pxf2pcx(const char* source, const char* dest, uint8_t* ScanBuf, uint8_t* EncBuf,
            uint8_t* PalBuf);
int pxf2pcx16(const char* source, const char* dest, uint8_t* ScanBuf, uint8_t* EncBuf,
              uint8_t* PalBuf, uint8_t* LocalBuf);

#endif
