/*
 * The selection rectangle. Every outline is drawn by inverting (NOT of
 * screen XOR pen, with the black pen of a fresh context), so that the one
 * outline of the current rectangle can be removed again without redrawing
 * the prescan picture under it.
 */
#include "scan/select.h"

namespace {

/* The closed path left,top - right,top - right,bottom - left,bottom -
 * left,top in the context's current raster mode, its pen one pixel wide.
 * Each segment leaves out its end point, so each pixel of a proper
 * rectangle's outline is drawn once; an empty rectangle draws nothing. */
void outline(HDC hDC, int left, int top, int right, int bottom) {
    MoveTo(hDC, left, top);
    LineTo(hDC, right, top);
    LineTo(hDC, right, bottom);
    LineTo(hDC, left, bottom);
    LineTo(hDC, left, top);
}

/* The outline of rect drawn with the raster mode, which is restored. */
void draw(HDC hDC, const RECT* rect, int16_t flags, int rop) {
    if ((flags & SL_SHAPE_MASK) != SL_BOX)
        return;
    const int old = SetROP2(hDC, rop);
    outline(hDC, rect->left, rect->top, rect->right, rect->bottom);
    SetROP2(hDC, old);
}

bool empty(const RECT* rect) {
    return rect->left == rect->right && rect->top == rect->bottom;
}

} // namespace

int StartSelection(HWND hWnd, POINT pt, RECT* rect, int16_t flags) {
    if (!empty(rect))
        ClearSelection(hWnd, rect, flags);
    rect->right = pt.x;
    rect->bottom = pt.y;
    if ((flags & SL_EXTEND) != 0) {
        ClearSelection(hWnd, rect, flags);
    } else {
        rect->left = pt.x;
        rect->top = pt.y;
    }
    SetCapture(hWnd);
    return 0;
}

int UpdateSelection(HWND hWnd, POINT pt, RECT* rect, int16_t flags) {
    const HDC hDC = GetDC(hWnd);
    if (hDC != 0) {
        draw(hDC, rect, flags, R2_NOTXORPEN);
        const RECT moved = {rect->left, rect->top, pt.x, pt.y};
        draw(hDC, &moved, flags, R2_NOTXORPEN);
        ReleaseDC(hWnd, hDC);
    }
    rect->right = pt.x;
    rect->bottom = pt.y;
    return 0;
}

int EndSelection(POINT pt, RECT* rect) {
    rect->right = pt.x;
    rect->bottom = pt.y;
    ReleaseCapture();
    return 0;
}

int ClearSelection(HWND hWnd, const RECT* rect, int16_t flags) {
    const HDC hDC = GetDC(hWnd);
    if (hDC == 0)
        return 0;
    draw(hDC, rect, flags, R2_NOTXORPEN);
    ReleaseDC(hWnd, hDC);
    return 0;
}

int EraseSelection(HDC hDC, const RECT* rect, int16_t flags) {
    draw(hDC, rect, flags, R2_NOTXORPEN);
    return 0;
}

int SetSelection(HDC hDC, const RECT* rect, int16_t flags) {
    draw(hDC, rect, flags, R2_XORPEN);
    return 0;
}
