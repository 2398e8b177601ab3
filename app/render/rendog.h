/*
 * Optimised-gray rendering: the luminance of a colour scan through the
 * level map.
 */
#ifndef PIXAPP_RENDER_RENDOG_H
#define PIXAPP_RENDER_RENDOG_H

#include "pixplat/api.h"

#define PID_RENDER_OPTGRAY 0x102

/* Turns the raw colour scan (input, reopened under the same handle and
 * left open) into the gray levels of the rendered file (output, made by
 * CreatePXfFile with its level map). Returns 0 with the output completed
 * and closed, or -1 after a message (the output stays open). */
int RenderOptGray(HFILE output, HFILE input);

#endif
