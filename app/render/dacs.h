/*
 * The display adapter's colour registers: the hardware palette read and
 * loaded directly, beside the drawing interface. Palettes are 256 entries
 * of 6-bit R, G, B (768 bytes); display kind 3 loads only the first eight,
 * together with the eight palette registers (register i -> DAC entry).
 */
#ifndef PIXAPP_RENDER_DACS_H
#define PIXAPP_RENDER_DACS_H

#include "pixplat/api.h"

/* Reads the hardware palette into pal (768 bytes); kind 3 also reads the
 * palette registers 0..7 into regs (8 bytes; unused by the other kinds).
 * Kind 2 needs the Adapter Interface found first (test_8514). Returns 0. */
int GetAllDacs(BYTE* pal, int16_t kind, BYTE* regs);
/* Loads pal into the hardware: all 256 entries, or for kind 3 the first
 * eight and the palette registers from regs. The DAC writes start at a
 * vertical retrace. Any other kind leaves the palette untouched.
 * Returns 0. */
int SetAllDacs(const BYTE* pal, int16_t kind, const BYTE* regs);
/* Kind 2: converts the 256 entries into palette_8514 and loads them
 * through the Adapter Interface. */
void Set_8_Dacs(const BYTE* pal);

/* The interface's entry form: per entry red, blue, green (each << 2), 0. */
extern BYTE palette_8514[1024];
/* Filled by the interface's save; the entries (R, G, B) from byte 3 on. */
extern BYTE svpal_data[1030];

#endif
