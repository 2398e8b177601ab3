/*
 * The selection rectangle on the scan bed: tracked while the mouse drags
 * and drawn as an outline that inverts the pixels under it, so that
 * drawing the same outline again restores the picture.
 *
 * While a drag is under way left and top hold the anchor (where the button
 * went down) and right and bottom the moving point, so right may be below
 * left and bottom above top until the bed orders them on release.
 */
#ifndef PIXAPP_SELECT_H
#define PIXAPP_SELECT_H

#include <cstdint>

#include "pixplat/api.h"

/* Flags: the low byte is the shape, the high byte the extend flag. */
#define SL_BOX 0x0001    /* an outline: the only shape the bed draws */
#define SL_EXTEND 0x0100 /* keep the anchor and drag its opposite corner */
#define SL_SHAPE_MASK 0x00FF

/* Starts a drag at pt: removes the outline of a non-empty rect, moves the
 * moving corner to pt and, with SL_EXTEND, shows the outline from the kept
 * anchor, else makes pt the anchor too (nothing drawn). Captures the mouse
 * for hWnd. Returns 0. */
int StartSelection(HWND hWnd, POINT pt, RECT* rect, int16_t flags);
/* Replaces the shown outline by that of the anchor and pt, then moves the
 * moving corner to pt. Returns 0. */
int UpdateSelection(HWND hWnd, POINT pt, RECT* rect, int16_t flags);
/* Ends a drag at pt and releases the mouse. Returns 0. */
int EndSelection(POINT pt, RECT* rect);
/* Inverts the outline of rect on hWnd's client area. Returns 0. */
int ClearSelection(HWND hWnd, const RECT* rect, int16_t flags);
/* Inverts the outline of rect on the context (used while painting).
 * Returns 0. */
int EraseSelection(HDC hDC, const RECT* rect, int16_t flags);
/* Draws the outline of rect with the context's pen combined by XOR, which
 * with the default black pen leaves every pixel as it is. Returns 0. */
int SetSelection(HDC hDC, const RECT* rect, int16_t flags);

#endif
