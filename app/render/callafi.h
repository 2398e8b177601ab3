/*
 * Calls into the 8514/A Adapter Interface: the adapter's own routines,
 * reached far through the entry table whose address interrupt 7Fh gives.
 */
#ifndef PIXAPP_RENDER_CALLAFI_H
#define PIXAPP_RENDER_CALLAFI_H

#include "pixplat/api.h"

/* Far address (segment << 16 | offset) of the interface's entry table, 0
 * while none has been found (test_8514 finds it). */
extern DWORD AFI_PTR;

/* Adapter Interface functions the application calls. */
#define AFI_LOAD_PALETTE 19
#define AFI_SAVE_PALETTE 57

/* Calls function n of the entry table far with the address of its
 * parameter block pushed. Returns the function's result (0), or -1 when
 * no entry table is known or the entry holds no function. */
int callafi(int16_t n, void* param_block);

#endif
