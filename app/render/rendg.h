/*
 * Gray rendering: a gray scan dithered to black and white.
 */
#ifndef PIXAPP_RENDER_RENDG_H
#define PIXAPP_RENDER_RENDG_H

#include "pixplat/api.h"

#define PID_RENDER_GRAY 0x101

/* For a gray scan with dithering on, dithers the raw scan (input, reopened
 * under the same handle and left open) to black and white into the
 * rendered file (output), which becomes a black-and-white image; for any
 * other scan it only finishes the output. Returns 0 with the output
 * completed and closed, or -1 after a message (the output stays open). */
int RenderGray(HFILE output, HFILE input);

#endif
