/*
 * The plain mapping pass of colour rendering: every pixel through the
 * colour table.
 */
#ifndef PIXAPP_RENDER_QUANT_H
#define PIXAPP_RENDER_QUANT_H

#include "pixplat/api.h"

#define PID_QUANT 0x107

/* Maps the raw colour scan (input) through Smallhist into the rendered
 * file (output, its palette written) and frees Smallhist. Returns 0, or -1
 * after a message (Smallhist is then kept). */
int quant(HFILE input, HFILE output);

#endif
