/*
 * The scan bed: the prescan picture at 50 pixels per inch with the
 * selection outline over it, and the mouse that drags the selection.
 */
#ifndef PIXAPP_SCANBED_H
#define PIXAPP_SCANBED_H

#include <cstdint>

#include "pixplat/api.h"

/* 1 while the left button is held down on the bed. */
extern int16_t bTrack;
/* The selection's drawing flags: always the outline. */
extern int16_t Shape;

/* The bed (class "ScanBed"). */
LRESULT ScanBedWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

#endif
