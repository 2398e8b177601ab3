/*
 * The view window: one rendered PXF file shown with its own palette inside
 * the main window, painted from the file in strips.
 */
#ifndef PIXAPP_RENDER_EDIT_IMG_H
#define PIXAPP_RENDER_EDIT_IMG_H

#include "pixplat/api.h"

/* Creates the view window of the open rendered file fh (the window owns
 * the handle from then on). Returns -1 on failure, else >= 0. */
int edit_image(HINSTANCE instance, HFILE fh);
LRESULT ViewWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

/* Converts a gray palette of more than 64 levels in place for display. */
void Gray2DispPal(BYTE* pal, int16_t levels);

/* The 16-colour palettes and the register set that shows them. */
extern const BYTE Palette8[24];
extern const BYTE Palette8_2[24];
extern const BYTE Pal8[24];
extern const BYTE TempRegs[8];

#endif
