/*
 * The graphics device interface: device contexts, bitmaps, blits, pens,
 * brushes, lines, rectangles and text, drawing colour indices into the
 * emulated display's framebuffer or into memory bitmaps.
 *
 * GDI draws with the system's static colours: black at index 0 and white at
 * the adapter's last index (255; 15 on ega16), the other static colours
 * near the ends of the table. An RGB colour maps to the nearest static
 * colour, whatever the DAC holds, so an image palette loaded straight into
 * the DAC changes the picture and nothing else.
 */
#ifndef PIXPLAT_GDI_H
#define PIXPLAT_GDI_H

#include "pixplat/types.h"

PIX_EXTERN_C_BEGIN

/* A platform rectangle and point: signed 16-bit, as the shared records and
 * the application's own Rect keep them. right and bottom are exclusive. */
typedef struct RECT {
    int16_t left, top, right, bottom;
} RECT;
typedef struct POINT {
    int16_t x, y;
} POINT;
/* The point packed into a message's lParam (x low word, y high word). */
static inline POINT MAKEPOINT(LPARAM l) {
    POINT p;
    p.x = (int16_t)LOWORD(l);
    p.y = (int16_t)HIWORD(l);
    return p;
}

typedef DWORD COLORREF;
#define RGB(r, g, b) ((COLORREF)(((BYTE)(r)) | ((WORD)((BYTE)(g)) << 8) | (((DWORD)(BYTE)(b)) << 16)))
#define GetRValue(c) ((BYTE)(c))
#define GetGValue(c) ((BYTE)((c) >> 8))
#define GetBValue(c) ((BYTE)((c) >> 16))

/* Device contexts. GetDC/ReleaseDC and BeginPaint/EndPaint are in user.h
 * (they belong to a window). */
PIXAPI HDC CreateCompatibleDC(HDC dc);
PIXAPI BOOL DeleteDC(HDC dc);

/* GetDeviceCaps indices. */
#define HORZRES 8
#define VERTRES 10
#define BITSPIXEL 12
#define PLANES 14
#define NUMCOLORS 24
#define RASTERCAPS 38
#define SIZEPALETTE 104
PIXAPI int GetDeviceCaps(HDC dc, int index);

/* Bitmaps. A compatible bitmap has the device's layout: one byte per pixel
 * on the 256-colour adapters (rows rounded up to an even number of bytes,
 * as every bitmap row is); on ega16 three bit planes (blue, green, red),
 * each row of a plane rounded up to an even number of bytes, the first
 * pixel in the top bit, all rows of plane 0, then plane 1, then plane 2. */
typedef struct BITMAP {
    int bmType;
    int bmWidth;
    int bmHeight;
    int bmWidthBytes;
    BYTE bmPlanes;
    BYTE bmBitsPixel;
    void* bmBits;
} BITMAP;
PIXAPI HBITMAP CreateCompatibleBitmap(HDC dc, int width, int height);
/* planes 1 with bits 8 (indices) or 1 (monochrome, rows rounded to even
 * bytes); bits may be null. */
PIXAPI HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bits_per_pixel, const void* bits);
/* Copies count bytes in the bitmap's layout; returns the bytes taken, 0 on
 * failure. */
PIXAPI LONG SetBitmapBits(HBITMAP bitmap, DWORD count, const void* bits);
PIXAPI LONG GetBitmapBits(HBITMAP bitmap, LONG count, void* bits);
/* BITMAP record of a bitmap (size is the record's size). */
PIXAPI int GetObject(HGDIOBJ object, int size, void* out);
/* A module's "BITMAP" resource as a bitmap of the display's compatible
 * layout. Its data is a picture drawn as text (a PixPicture, window.h) in
 * the static colours: 'X' black, 'o' white, 'r' red, 'g' green, 'b' blue,
 * 'y' yellow, 'c' cyan, 'm' magenta, '.' gray, and ' ' white too (a bitmap
 * has no transparent pixels). Returns 0 when the module has no such
 * resource or its picture is not a whole one. */
PIXAPI HBITMAP LoadBitmap(HINSTANCE instance, LPCSTR name);

/* Objects. */
#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define HOLLOW_BRUSH NULL_BRUSH
#define WHITE_PEN 6
#define BLACK_PEN 7
#define NULL_PEN 8
#define SYSTEM_FONT 13
#define SYSTEM_FIXED_FONT 16 /* fixed pitch, for console windows */
PIXAPI HGDIOBJ GetStockObject(int index);
#define PS_SOLID 0
#define PS_DASH 1
#define PS_DOT 2
#define PS_NULL 5
PIXAPI HPEN CreatePen(int style, int width, COLORREF colour);
PIXAPI HBRUSH CreateSolidBrush(COLORREF colour);
/* A brush that tiles the bitmap (its top-left 8x8 pixels). */
PIXAPI HBRUSH CreatePatternBrush(HBITMAP bitmap);
/* Returns the object it replaces (for a bitmap: the previous bitmap of a
 * memory context), 0 on failure. */
PIXAPI HGDIOBJ SelectObject(HDC dc, HGDIOBJ object);
PIXAPI BOOL DeleteObject(HGDIOBJ object);

/* Raster operations of lines and fills (SetROP2): the result from the
 * index on the screen (D) and the pen's index (P). */
#define R2_BLACK 1       /* 0 */
#define R2_NOTMERGEPEN 2 /* ~(D | P) */
#define R2_MASKNOTPEN 3  /* D & ~P */
#define R2_NOTCOPYPEN 4  /* ~P */
#define R2_MASKPENNOT 5  /* P & ~D */
#define R2_NOT 6         /* ~D */
#define R2_XORPEN 7      /* D ^ P */
#define R2_NOTMASKPEN 8  /* ~(D & P) */
#define R2_MASKPEN 9     /* D & P */
#define R2_NOTXORPEN 10  /* ~(D ^ P) */
#define R2_NOP 11        /* D */
#define R2_MERGENOTPEN 12 /* D | ~P */
#define R2_COPYPEN 13    /* P */
#define R2_MERGEPENNOT 14 /* P | ~D */
#define R2_MERGEPEN 15   /* D | P */
#define R2_WHITE 16      /* all bits set */
/* Returns the previous mode. */
PIXAPI int SetROP2(HDC dc, int mode);
PIXAPI int GetROP2(HDC dc);

/* Blits. Raster operations on whole indices (source S, destination D,
 * pattern P = the selected brush). */
#define SRCCOPY 0x00CC0020UL     /* S */
#define SRCPAINT 0x00EE0086UL    /* S | D */
#define SRCAND 0x008800C6UL      /* S & D */
#define SRCINVERT 0x00660046UL   /* S ^ D */
#define NOTSRCCOPY 0x00330008UL  /* ~S */
#define DSTINVERT 0x00550009UL   /* ~D */
#define PATCOPY 0x00F00021UL     /* P */
#define PATINVERT 0x005A0049UL   /* P ^ D */
#define BLACKNESS 0x00000042UL   /* 0 */
#define WHITENESS 0x00FF0062UL   /* all bits set */
PIXAPI BOOL BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int sx, int sy, DWORD rop);
PIXAPI BOOL StretchBlt(HDC dst, int x, int y, int width, int height, HDC src, int sx, int sy,
                       int swidth, int sheight, DWORD rop);
#define BLACKONWHITE 1
#define WHITEONBLACK 2
#define COLORONCOLOR 3
PIXAPI int SetStretchBltMode(HDC dc, int mode);
PIXAPI BOOL PatBlt(HDC dc, int x, int y, int width, int height, DWORD rop);

/* Lines and shapes with the selected pen and brush. */
PIXAPI DWORD MoveTo(HDC dc, int x, int y); /* previous position, x low word */
PIXAPI BOOL LineTo(HDC dc, int x, int y);
PIXAPI BOOL Polyline(HDC dc, const POINT* points, int count);
PIXAPI BOOL Rectangle(HDC dc, int left, int top, int right, int bottom);
PIXAPI int FillRect(HDC dc, const RECT* rect, HBRUSH brush);
PIXAPI int FrameRect(HDC dc, const RECT* rect, HBRUSH brush);
PIXAPI void InvertRect(HDC dc, const RECT* rect);
PIXAPI COLORREF SetPixel(HDC dc, int x, int y, COLORREF colour);
/* The colour of the static colour at that point (or the DAC's colour of
 * the index when it is not a static one). */
PIXAPI COLORREF GetPixel(HDC dc, int x, int y);

/* Text in the system font. */
#define TRANSPARENT 1
#define OPAQUE 2
PIXAPI COLORREF SetTextColor(HDC dc, COLORREF colour);
PIXAPI COLORREF SetBkColor(HDC dc, COLORREF colour);
PIXAPI int SetBkMode(HDC dc, int mode);
PIXAPI BOOL TextOut(HDC dc, int x, int y, LPCSTR text, int count);
/* Width in the low word, height in the high word. */
PIXAPI DWORD GetTextExtent(HDC dc, LPCSTR text, int count);
#define DT_LEFT 0x0000
#define DT_CENTER 0x0001
#define DT_RIGHT 0x0002
#define DT_VCENTER 0x0004
#define DT_SINGLELINE 0x0020
#define DT_NOPREFIX 0x0800
#define DT_WORDBREAK 0x0010
/* Draws the text in the rectangle; '&' underlines the next character
 * unless DT_NOPREFIX. Returns the height drawn. */
PIXAPI int DrawText(HDC dc, LPCSTR text, int count, RECT* rect, UINT format);
typedef struct TEXTMETRIC {
    int tmHeight;
    int tmAscent;
    int tmDescent;
    int tmInternalLeading;
    int tmExternalLeading;
    int tmAveCharWidth;
    int tmMaxCharWidth;
} TEXTMETRIC;
PIXAPI BOOL GetTextMetrics(HDC dc, TEXTMETRIC* metrics);

PIX_EXTERN_C_END

#endif
