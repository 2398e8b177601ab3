/*
 * The dithered mapping pass of colour rendering: a colour table for the
 * whole 5-bit cube, then Floyd-Steinberg error diffusion of the image.
 */
#ifndef PIXAPP_RENDER_QUANTD_H
#define PIXAPP_RENDER_QUANTD_H

#include "pixplat/api.h"

#define PID_QUANT_DITHER 0x108

/* Fills Smallhist for every cell of the cube with its nearest palette
 * colour, dithers the raw colour scan (input) into the rendered file
 * (output, its palette written) and frees Smallhist. Returns 0, or -1
 * after a message (Smallhist is then kept). */
int quant_dither(HFILE input, HFILE output);

#endif
