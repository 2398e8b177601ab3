/*
 * The PCX run-length encoder: lines are encoded into an output buffer that
 * is written in blocks of a little over 8000 bytes.
 */
#ifndef PIXAPP_ENC_PCX_H
#define PIXAPP_ENC_PCX_H

#include <cstdint>

#include "pixplat/api.h"

/* The output buffer is written once it holds more than this many bytes. */
#define PCX_FLUSH_LIMIT 8000
/* A run is at most this long. */
#define PCX_MAX_RUN 63
/* Plane bytes of a 16-colour line that the encoder can split: the work
 * buffer holds 8 pixels for each. */
#define PCX16_MAX_PLANE_BYTES 512

/* Bytes gathered in the output buffer; 0 when a file begins. */
extern uint32_t pcx_buf_count;

/* Appends the encoded line to out and writes the buffer when it then holds
 * more than PCX_FLUSH_LIMIT bytes. out must have room for the bytes
 * gathered and 2 x length more. Returns 1, or 0 when the write failed. */
int enc_pcx(const uint8_t* line, uint32_t length, HFILE fh, uint8_t* out);

/* Writes the bytes gathered so far. Returns 1, or 0 when the write
 * failed. */
int pcxbuf_flush(HFILE fh, uint8_t* out);

/* Splits a row of width pixels into the four bit planes of a 16-colour
 * line and encodes each. The row is copied into work, whose bytes beyond
 * width up to the padded line must be 0; colour images store pixel - 1.
 * Returns 1, or 0 when a write failed or the line is too wide. */
int enc_pcx16(const uint8_t* row, uint8_t* out, uint8_t* work, uint16_t width, HFILE fh,
              int colour);

/* Bytes per line and plane of a 16-colour file: ceil(width / 8), raised
 * to the next even number. */
uint32_t pcx16_plane_bytes(uint16_t width);

#endif
