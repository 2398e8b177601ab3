/*
 * The display adapter's colour registers: the hardware palette read and
 * loaded directly, beside the drawing interface. Palettes are 256 entries
 * of 6-bit R, G, B (768 bytes); display kind 3 uses the first eight with
 * the eight palette registers.
 */
#ifndef PIXAPP_RENDER_DACS_H
#define PIXAPP_RENDER_DACS_H

#include "pixplat/api.h"

/* Reads the hardware palette into pal (768 bytes); kind 3 also reads the
 * palette registers into regs (8 bytes). Returns 0. */
int GetAllDacs(BYTE* pal, int16_t kind, BYTE* regs);
/* Loads pal into the hardware; kind 3 also sets the palette registers
 * from regs. Any other kind leaves the palette untouched. Returns 0. */
int SetAllDacs(const BYTE* pal, int16_t kind, const BYTE* regs);
/* Kind 2: the palette in the adapter interface's entry form, loaded. */
void Set_8_Dacs(const BYTE* pal);

extern BYTE palette_8514[1024];
extern BYTE svpal_data[1030];

#endif
