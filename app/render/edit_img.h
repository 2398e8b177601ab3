/*
 * The view window: one rendered PXF file shown with its own palette inside
 * the main window, painted from the file in strips.
 */
#ifndef PIXAPP_RENDER_EDIT_IMG_H
#define PIXAPP_RENDER_EDIT_IMG_H

#include "pixplat/api.h"

/* Creates the view window of the open rendered file fh, which is the
 * view's from then on: the window closes it when it goes, and an image
 * that cannot be shown has it closed at once. Returns -1 on failure, else
 * >= 0. */
int edit_image(HINSTANCE instance, HFILE fh);
LRESULT ViewWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

/* Converts a gray palette of more than 64 levels in place for display:
 * each of the first `levels` entries (at most the palette's 256) becomes
 * one of 64 levels with a small tint for the eighths between them. */
void Gray2DispPal(BYTE* pal, int16_t levels);

/* State of the view (one view at a time). */
extern HFILE f_image; /* the shown file, closed with the window */
extern uint16_t image_width, image_height;
extern int32_t max_scroll_wnd_width, max_scroll_wnd_height; /* room in the main window */
extern int32_t scroll_wnd_width, scroll_wnd_height;         /* picture area shown */
extern int32_t hscroll_range, vscroll_range; /* image size minus the room, <= 0: no scrolling */
extern int32_t hscroll_pos, vscroll_pos;
extern int32_t CULX, CULY; /* image column and line at the client area's top-left corner */
extern int32_t Horiz_Scroll_Pos, Vert_Scroll_Pos; /* the image size when that bar exists */
extern int16_t WinXSize, WinYSize;                /* outer size of the window */
extern int16_t bScroll; /* 1 when the last scroll message moved the picture */
extern HDC hMemoryDC;   /* compatible with the window's context, for the window's life */

/* The 16-colour palettes and the register set that shows them. */
extern const BYTE Palette8[24];
extern const BYTE Palette8_2[24];
extern const BYTE Pal8[24];
extern const BYTE TempRegs[8];

#endif
