/*
 * The view window: one rendered PXF file inside the main window. Its
 * palette goes straight into the display hardware; every paint reads the
 * picture from the file in strips of whole lines, and on a display
 * without 256 colours reduces each strip to 8 colours on the way.
 */
#include "render/edit_img.h"

#include <cstdio>
#include <cstring>

#include "core/message.h"
#include "core/pixapp.h"
#include "image/pxf.h"
#include "pixora/resman.h"
#include "render/dacs.h"
#include "render/dithbayr.h"
#include "render/lin2plan.h"
#include "render/uniqua16.h"
#include "save/saveas.h"

#define PID_VIEW 0x401     /* the strip buffers of a paint */
#define VIEW_CHILD_ID 500  /* child id of the view in the main window */
#define CMD_CLOSE 202      /* the main window's Close command */
#define STRIP_PIXELS 20480 /* pixels of one strip: 3 bytes each stay below 64 KB */
#define STRIP_MAX_LINES 30
#define PAL_METHOD_BAYER 67

#define MSG_ALLOC_FAILED 200
#define MSG_READ_HDR_FAILED 215
#define MSG_PAL_READ_FAILED 216
#define MSG_COMPAT_DC_FAILED 217
#define MSG_BITMAP_FAILED 218
#define MSG_SELECT_FAILED 219
#define MSG_SETBITS_FAILED 220

HFILE f_image = 0;
uint16_t image_width = 0, image_height = 0;
int32_t max_scroll_wnd_width = 0, max_scroll_wnd_height = 0;
int32_t scroll_wnd_width = 0, scroll_wnd_height = 0;
int32_t hscroll_range = 0, vscroll_range = 0;
int32_t hscroll_pos = 0, vscroll_pos = 0;
int32_t CULX = 0, CULY = 0;
int32_t Horiz_Scroll_Pos = 0, Vert_Scroll_Pos = 0;
int16_t WinXSize = 0, WinYSize = 0;
int16_t bScroll = 0;
HDC hMemoryDC = 0;

/* Entry i: red 63 when bit 2 of i is set, green for bit 1, blue for bit 0. */
// clang-format off
const BYTE Palette8[24] = {
    0, 0, 0,    0, 0, 63,   0, 63, 0,   0, 63, 63,
    63, 0, 0,   63, 0, 63,  63, 63, 0,  63, 63, 63,
};
/* The same eight colours at level 48. */
const BYTE Palette8_2[24] = {
    0, 0, 0,    0, 0, 48,   0, 48, 0,   0, 48, 48,
    48, 0, 0,   48, 0, 48,  48, 48, 0,  48, 48, 48,
};
/* Eight grays. */
const BYTE Pal8[24] = {
    8, 8, 8,    16, 16, 16, 24, 24, 24, 32, 32, 32,
    40, 40, 40, 48, 48, 48, 56, 56, 56, 63, 63, 63,
};
// clang-format on
/* Palette register i shows colour register i. */
const BYTE TempRegs[8] = {0, 1, 2, 3, 4, 5, 6, 7};

/* The increments that tint the eighths of a gray level. */
static const BYTE SquishPals[8][3] = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}, {1, 0, 1},
                                      {0, 1, 0}, {0, 1, 1}, {1, 1, 0}, {1, 1, 1}};

/* What the view keeps of the shown file's descriptor. */
static uint16_t view_class = 0;
static uint16_t view_levels = 0;
static uint32_t view_data_offset = 0;

/* A paint runs message boxes when something fails; their loops can ask
 * the view to paint again while its strips are out. Such a paint is put
 * off until the running one has ended. */
static int painting = 0;
static int deferred_paint = 0;
static RECT deferred_rect;

/* A file short of its pixels is reported once for the view: every later
 * paint would report it again, and the box itself uncovers the view. */
static int short_read_reported = 0;

/* One paint's strip bitmap and buffers. */
static HBITMAP myBitmap = 0;
static HGDIOBJ hOldBitmap = 0;
static HGLOBAL hBits = 0;
static BYTE* lpBits = nullptr;
static HGLOBAL hStrip = 0;
static BYTE* lpStrip = nullptr;

/* Lines of one strip for an image of this width: 20480 pixels, at most 30
 * lines. */
static uint16_t strip_lines(uint16_t width) {
    const uint16_t s = static_cast<uint16_t>(STRIP_PIXELS / width);
    return s > STRIP_MAX_LINES ? STRIP_MAX_LINES : s;
}

/* Bytes of one plane row of a 16-colour strip: 8 pixels a byte, even. */
static uint16_t plane_row_bytes(uint16_t width) {
    return static_cast<uint16_t>((((width + 7u) / 8u) + 1u) & ~1u);
}

void Gray2DispPal(BYTE* pal, int16_t levels) {
    const unsigned n = static_cast<uint16_t>(levels);
    if (n == 0)
        return;
    /* The palette holds 256 entries whatever the level count says. */
    const unsigned entries = n > 256 ? 256 : n;
    const float q = 256.0f / static_cast<float>(n);
    int beep = 0;
    for (unsigned i = 0; i < entries; ++i) {
        BYTE* e = pal + 3 * i;
        const float f = static_cast<float>(e[0]) * q * 2 / 8;
        const int l = static_cast<int>(f);
        int k = static_cast<int>((f - static_cast<float>(l)) * 100 / 12.5);
        if (k > 7)
            k = 7;
        int r = l, g = l, b = l;
        if (r < 63)
            r += SquishPals[k][0];
        if (g < 63)
            g += SquishPals[k][2];
        if (b < 63)
            b += SquishPals[k][1];
        if (l > 63 || r > 63 || g > 63 || b > 63)
            beep = 1;
        if (beep != 0)
            MessageBeep(0);
        e[0] = static_cast<BYTE>(r);
        e[1] = static_cast<BYTE>(g);
        e[2] = static_cast<BYTE>(b);
    }
}

/* The size of the file; the position is left at its end. */
static uint32_t file_end(HFILE fh) {
    const LONG size = _llseek(fh, 0, 2);
    return size < 0 ? 0 : static_cast<uint32_t>(size);
}

/* Checks the image size and the palette's place against what the view can
 * show and what the file holds; a clear message and 0 when it cannot be
 * shown. */
static int view_file_fits(HFILE fh) {
    const ImgDescTableRec& d = ImgDescTable;
    if (d.width == 0 || d.height == 0) {
        std::snprintf(str, sizeof str, "Image size %u x %u cannot be shown", d.width, d.height);
        Alert(hMainWnd, str);
        return 0;
    }
    if (d.width > STRIP_PIXELS) {
        std::snprintf(str, sizeof str, "Image width %u over %d cannot be shown", d.width,
                      STRIP_PIXELS);
        Alert(hMainWnd, str);
        return 0;
    }
    if (d.pal_offset > file_end(fh)) {
        std::snprintf(str, sizeof str, "Palette offset %lu past end of file",
                      static_cast<unsigned long>(d.pal_offset));
        Alert(hMainWnd, str);
        return 0;
    }
    return 1;
}

/* The pixel data must start inside the file (or at its end, a file with
 * no pixels left); 0 with a message when they do not. */
static int view_data_fits(HFILE fh) {
    if (ImgDescTable.data_offset > file_end(fh)) {
        std::snprintf(str, sizeof str, "Image data offset %lu past end of file",
                      static_cast<unsigned long>(ImgDescTable.data_offset));
        Alert(hMainWnd, str);
        return 0;
    }
    return 1;
}

/* An image that cannot be shown: its file is closed, as the view would
 * have closed it. Returns -1. */
static int refuse_file(HFILE fh) {
    _lclose(fh);
    f_image = 0;
    return -1;
}

int edit_image(HINSTANCE instance, HFILE fh) {
    if (image_active == 1 && hWnd_ViewWnd != 0)
        DestroyWindow(hWnd_ViewWnd);
    SetSysColors(SYS_COLOR_COUNT, sys_index, app_colors);

    CULX = CULY = 0;
    hscroll_range = vscroll_range = 0;
    hscroll_pos = vscroll_pos = 0;
    Vert_Scroll_Pos = Horiz_Scroll_Pos = 0;
    WinXSize = WinYSize = 0;
    f_image = fh;
    short_read_reported = 0;

    if (ReadPXfHdr(hMainWnd, fh) != 1) {
        AlertR(MSG_READ_HDR_FAILED);
        return refuse_file(fh);
    }
    if (view_file_fits(fh) == 0)
        return refuse_file(fh);
    view_class = ImgDescTable.image_class;
    view_levels = ImgDescTable.levels;
    view_data_offset = ImgDescTable.data_offset;

    const LONG pal_at = _llseek(fh, static_cast<LONG>(ImgDescTable.pal_offset), 0);
    GlobalCompact(static_cast<DWORD>(-1));
    BYTE* pal = static_cast<BYTE*>(GlobalLock(hTmpPal));
    if (pal == nullptr) {
        AlertR(MSG_PAL_READ_FAILED);
        return refuse_file(fh);
    }
    if (pal_at < 0 || _lread(fh, pal, PAL_BYTES) != PAL_BYTES) {
        GlobalUnlock(hTmpPal);
        AlertR(MSG_PAL_READ_FAILED);
        return refuse_file(fh);
    }
    if (view_data_fits(fh) == 0) {
        GlobalUnlock(hTmpPal);
        return refuse_file(fh);
    }

    if (view_class == PXF_CLASS_GRAY && view_levels > 64) {
        Gray2DispPal(pal, static_cast<int16_t>(view_levels));
        IsLongGray = 1;
    } else {
        IsLongGray = 0;
    }

    if (V_DEVICE == VDEV_OTHER) {
        const BYTE* eight = view_class == PXF_CLASS_GRAY    ? Pal8
                            : PalMethod == PAL_METHOD_BAYER ? Palette8
                                                            : Palette8_2;
        BYTE full[PAL_BYTES] = {};
        std::memcpy(full, eight, sizeof Palette8);
        SetAllDacs(full, V_DEVICE, TempRegs);
    } else {
        SetAllDacs(pal, V_DEVICE, TmpRegs);
    }
    GlobalUnlock(hTmpPal);

    image_width = ImgDescTable.width;
    image_height = ImgDescTable.height;
    max_scroll_wnd_width = xClient - VScroll_Size;
    max_scroll_wnd_height = yClient - HScroll_Size - CyCaption;
    hscroll_range = image_width - max_scroll_wnd_width;
    vscroll_range = image_height - max_scroll_wnd_height;

    DWORD style = WS_CHILD | WS_VISIBLE | WS_CAPTION | WS_SYSMENU;
    if (image_width > max_scroll_wnd_width) {
        scroll_wnd_width = max_scroll_wnd_width;
        style |= WS_HSCROLL;
        WinYSize = HScroll_Size;
        Horiz_Scroll_Pos = image_width;
    } else {
        scroll_wnd_width = image_width;
    }
    WinXSize = static_cast<int16_t>(scroll_wnd_width);
    if (image_height > max_scroll_wnd_height) {
        scroll_wnd_height = max_scroll_wnd_height;
        style |= WS_VSCROLL;
        WinXSize = static_cast<int16_t>(WinXSize + VScroll_Size);
        Vert_Scroll_Pos = image_height;
    } else {
        scroll_wnd_height = image_height;
    }
    WinYSize = static_cast<int16_t>(WinYSize + scroll_wnd_height + CyCaption);

    const int x = static_cast<uint16_t>(xClient - WinXSize) / 2;
    const int y = static_cast<uint16_t>(yClient - WinYSize) / 2;
    hWnd_ViewWnd = CreateWindow("ViewWnd", OpenName, style, x, y, WinXSize, WinYSize, hMainWnd,
                                VIEW_CHILD_ID, instance, nullptr);
    if (hWnd_ViewWnd == 0)
        return refuse_file(fh);
    ShowWindow(hWnd_ViewWnd, SW_SHOWNORMAL);
    bSaveEnabled = 1;
    image_active = 1;

    if (Horiz_Scroll_Pos != 0) {
        SetScrollRange(hWnd_ViewWnd, SB_HORZ, 0, hscroll_range, FALSE);
        SetScrollPos(hWnd_ViewWnd, SB_HORZ, 0, TRUE);
    }
    if (Vert_Scroll_Pos != 0) {
        SetScrollRange(hWnd_ViewWnd, SB_VERT, 0, vscroll_range, FALSE);
        SetScrollPos(hWnd_ViewWnd, SB_VERT, 0, TRUE);
    }

    HDC hDC = GetDC(hWnd_ViewWnd);
    hMemoryDC = CreateCompatibleDC(hDC);
    ReleaseDC(hWnd_ViewWnd, hDC);
    if (hMemoryDC == 0) {
        AlertR(MSG_COMPAT_DC_FAILED);
        return -1;
    }
    return 0;
}

/* Gives back what a paint took: the old bitmap reselected, the strip
 * bitmap deleted, the buffers freed. */
static void release_strip(void) {
    if (lpBits != nullptr)
        GlobalUnlock(hBits);
    if (lpStrip != nullptr)
        GlobalUnlock(hStrip);
    lpBits = lpStrip = nullptr;
    hBits = hStrip = 0;
    if (hOldBitmap != 0)
        SelectObject(hMemoryDC, hOldBitmap);
    hOldBitmap = 0;
    if (myBitmap != 0)
        DeleteObject(myBitmap);
    myBitmap = 0;
    CleanProcResource(PID_VIEW);
}

/* A paint that cannot go on: its message, everything given back, the
 * paint ended and the view destroyed. */
static void paint_failed(HWND hwnd, const PAINTSTRUCT* ps, int msg) {
    AlertR(msg);
    release_strip();
    EndPaint(hwnd, ps);
    DestroyWindow(hwnd);
}

/* Puts the file at the pixel; a position the file cannot reach reads as
 * the end of the file, so the strips find no bytes there. */
static void seek_pixel(uint32_t column, uint32_t line) {
    const uint64_t pos = view_data_offset + static_cast<uint64_t>(line) * image_width + column;
    if (pos > 0x7FFFFFFFu || _llseek(f_image, static_cast<LONG>(pos), 0) < 0)
        _llseek(f_image, 0, 2);
}

/* Level index of a gray image to one of the 8 grays of Pal8. */
static void gray_reduction(uint8_t map[256], uint16_t levels) {
    for (unsigned v = 0; v < 256; ++v) {
        unsigned out;
        switch (levels) {
        case 2:
            out = v << 2;
            break;
        case 4:
            out = v << 1;
            break;
        case 8:
            out = v;
            break;
        case 16:
            out = v >> 1;
            break;
        case 32:
            out = v >> 2;
            break;
        case 64:
            out = v >> 3;
            break;
        case 128:
            out = v >> 4;
            break;
        case 256:
            out = v >> 5;
            break;
        default:
            /* Any other count: the levels spread evenly over the eight. */
            out = levels == 0 || levels > 256 ? v >> 5 : v * 8u / levels;
            break;
        }
        map[v] = static_cast<uint8_t>(out > 7 ? 7 : out);
    }
}

static void paint_strips(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT r = ps.rcPaint;
    if (r.top == 0 && r.bottom == 0) {
        EndPaint(hwnd, &ps);
        return;
    }
    const int planar = V_DEVICE == VDEV_OTHER;
    if (planar == 0)
        GetClientRect(hwnd, &r);
    int width = r.right - r.left;      /* W */
    const int rows = r.bottom - r.top; /* H */
    if (width <= 0 || rows <= 0 || image_width == 0) {
        EndPaint(hwnd, &ps);
        return;
    }
    if (planar == 0 && width > image_width)
        width = image_width;
    const int odd = width & 1;

    seek_pixel(static_cast<uint32_t>(planar != 0 ? CULX : CULX + r.left),
               static_cast<uint32_t>(CULY + r.top));
    GlobalCompact(0);
    const uint16_t S = strip_lines(image_width);
    /* Plane rows as long as the strip bitmap's: one pixel wider than the
     * image when the painted width is odd. */
    const uint16_t rb = plane_row_bytes(static_cast<uint16_t>(image_width + odd));
    const uint32_t strip_pixels = static_cast<uint32_t>(S) * image_width;
    /* Three bytes a pixel, and room for the planes of the narrowest images
     * and for the last plane row's look past the strip. */
    uint32_t buf_size = strip_pixels * 3;
    if (buf_size < 3u * rb * S)
        buf_size = 3u * rb * S;
    if (buf_size < strip_pixels + 8u * rb)
        buf_size = strip_pixels + 8u * rb;

    myBitmap = CreateCompatibleBitmap(dc, (planar != 0 ? image_width : width) + odd, S);
    if (myBitmap == 0) {
        paint_failed(hwnd, &ps, MSG_BITMAP_FAILED);
        return;
    }
    hOldBitmap = SelectObject(hMemoryDC, myBitmap);
    if (hOldBitmap == 0) {
        paint_failed(hwnd, &ps, MSG_SELECT_FAILED);
        return;
    }
    hStrip = AllocResMem(PID_VIEW, GHND, buf_size);
    hBits = AllocResMem(PID_VIEW, GHND, buf_size);
    lpStrip = hStrip != 0 ? static_cast<BYTE*>(GlobalLock(hStrip)) : nullptr;
    lpBits = hBits != 0 ? static_cast<BYTE*>(GlobalLock(hBits)) : nullptr;
    if (lpStrip == nullptr || lpBits == nullptr) {
        paint_failed(hwnd, &ps, MSG_ALLOC_FAILED);
        return;
    }

    const BYTE* pal = nullptr;
    uint8_t gray_map[256];
    if (planar != 0) {
        if (view_class == PXF_CLASS_GRAY) {
            gray_reduction(gray_map, view_levels);
        } else {
            pal = static_cast<const BYTE*>(GlobalLock(hTmpPal));
            if (pal == nullptr) {
                paint_failed(hwnd, &ps, MSG_ALLOC_FAILED);
                return;
            }
        }
    }

    for (int drawn = 0; drawn < rows;) {
        const uint16_t s = static_cast<uint16_t>(rows - drawn < S ? rows - drawn : S);
        const uint32_t asked = static_cast<uint32_t>(s) * image_width;
        if (planar == 0) {
            prep_blit(f_image, lpStrip, lpBits, asked, static_cast<uint16_t>(width), image_width, s,
                      static_cast<int16_t>(odd));
            if (SetBitmapBits(myBitmap, static_cast<DWORD>(width + odd) * s, lpBits) == 0) {
                paint_failed(hwnd, &ps, MSG_SETBITS_FAILED);
                return;
            }
            BitBlt(dc, r.left, r.top + drawn, width, s, hMemoryDC, 0, 0, SRCCOPY);
        } else {
            const UINT got = _lread(f_image, lpStrip, asked);
            if (got != asked && short_read_reported == 0) {
                short_read_reported = 1;
                std::snprintf(str, sizeof str, "count( %d) != (%ld)", static_cast<int>(got),
                              static_cast<long>(asked));
                Alert(hMainWnd, str);
            }
            /* Missing pixels are index 0, and a short last strip fills the
             * bitmap's other lines with it, so that its planes keep the
             * bitmap's layout. */
            const uint32_t have = got == static_cast<UINT>(HFILE_ERROR) ? 0 : got;
            std::memset(lpStrip + have, 0, buf_size - have);
            if (view_class == PXF_CLASS_GRAY) {
                for (uint32_t i = 0; i < asked; ++i)
                    lpStrip[i] = gray_map[lpStrip[i]];
            } else {
                fmt_to24(lpStrip, lpBits, pal, asked);
                const uint16_t line_bytes = static_cast<uint16_t>(3u * image_width);
                if (PalMethod == PAL_METHOD_BAYER)
                    DitherBayerA(lpStrip, lpBits, line_bytes, s, static_cast<uint16_t>(drawn));
                else
                    UniformQuant16A(lpStrip, lpBits, line_bytes, s);
            }
            BytesTo3Plane(lpBits, lpStrip, image_width, S, rb);
            SetBitmapBits(myBitmap, 3u * rb * S, lpBits);
            BitBlt(dc, 0, r.top + drawn, image_width, s, hMemoryDC, 0, 0, SRCCOPY);
        }
        drawn += s;
    }

    if (pal != nullptr)
        GlobalUnlock(hTmpPal);
    release_strip();
    EndPaint(hwnd, &ps);
}

static void view_paint(HWND hwnd) {
    if (painting != 0) {
        PAINTSTRUCT ps;
        BeginPaint(hwnd, &ps);
        const RECT& r = ps.rcPaint;
        if (deferred_paint == 0) {
            deferred_rect = r;
        } else {
            deferred_rect.left = r.left < deferred_rect.left ? r.left : deferred_rect.left;
            deferred_rect.top = r.top < deferred_rect.top ? r.top : deferred_rect.top;
            deferred_rect.right = r.right > deferred_rect.right ? r.right : deferred_rect.right;
            deferred_rect.bottom =
                r.bottom > deferred_rect.bottom ? r.bottom : deferred_rect.bottom;
        }
        deferred_paint = 1;
        EndPaint(hwnd, &ps);
        return;
    }
    painting = 1;
    paint_strips(hwnd);
    painting = 0;
    if (deferred_paint != 0) {
        deferred_paint = 0;
        if (IsWindow(hwnd))
            InvalidateRect(hwnd, &deferred_rect, FALSE);
    }
}

/* A scroll message on one bar: the new position, kept inside 0 .. range;
 * a change scrolls the client area and paints the uncovered band. */
static void view_scroll(HWND hwnd, int bar, WPARAM code, LPARAM lParam) {
    int32_t* pos = bar == SB_HORZ ? &hscroll_pos : &vscroll_pos;
    int32_t* corner = bar == SB_HORZ ? &CULX : &CULY;
    const int32_t range = bar == SB_HORZ ? hscroll_range : vscroll_range;
    bScroll = 0;
    int32_t next = *pos;
    switch (code) {
    case SB_LINEUP:
        next = *pos - 4;
        break;
    case SB_LINEDOWN:
        next = *pos + 4;
        break;
    case SB_PAGEUP:
        next = *pos - range / 4;
        break;
    case SB_PAGEDOWN:
        next = *pos + range / 4;
        break;
    case SB_THUMBPOSITION:
        next = LOWORD(lParam);
        break;
    case SB_TOP:
        next = 0;
        break;
    case SB_BOTTOM:
        next = range;
        break;
    default: /* SB_THUMBTRACK and the rest */
        return;
    }
    if (next > range)
        next = range;
    if (next < 0)
        next = 0;
    if (next == *pos)
        return;
    *pos = next;
    bScroll = 1;
    SetScrollPos(hwnd, bar, next, TRUE);
    const int by = *corner - next;
    if (bar == SB_HORZ)
        ScrollWindow(hwnd, by, 0, nullptr, nullptr);
    else
        ScrollWindow(hwnd, 0, by, nullptr, nullptr);
    *corner = next;
    UpdateWindow(hwnd);
}

/* The window goes: its memory context and file, the start-up palette
 * back in the hardware (and read back into hTmpPal), the system colours
 * back. */
static void view_destroyed(HWND hwnd) {
    if (hMemoryDC != 0)
        DeleteDC(hMemoryDC);
    hMemoryDC = 0;
    _lclose(f_image);
    f_image = 0;
    IsLongGray = 0;
    bSaveEnabled = 0;
    image_active = 0;
    if (const BYTE* pre = static_cast<const BYTE*>(GlobalLock(hPrePal)); pre != nullptr) {
        SetAllDacs(pre, V_DEVICE, PreRegs);
        GlobalUnlock(hPrePal);
    }
    if (BYTE* tmp = static_cast<BYTE*>(GlobalLock(hTmpPal)); tmp != nullptr) {
        GetAllDacs(tmp, V_DEVICE, TmpRegs);
        GlobalUnlock(hTmpPal);
    }
    SetSysColors(SYS_COLOR_COUNT, sys_index, sys_colors);
    if (hWnd_ViewWnd == hwnd)
        hWnd_ViewWnd = 0;
}

LRESULT ViewWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_CREATE:
        image_active = 1;
        bSaveEnabled = 1;
        return 0;
    case WM_CLOSE:
        SendMessage(hMainWnd, WM_COMMAND, CMD_CLOSE, 0);
        return 0;
    case WM_SYSCOMMAND:
        if ((wParam & 0xFFF0) == SC_CLOSE) {
            SendMessage(hMainWnd, WM_COMMAND, CMD_CLOSE, 0);
            return 0;
        }
        break;
    case WM_DESTROY:
        view_destroyed(hwnd);
        return 0;
    case WM_HSCROLL:
        view_scroll(hwnd, SB_HORZ, wParam, lParam);
        return 0;
    case WM_VSCROLL:
        view_scroll(hwnd, SB_VERT, wParam, lParam);
        return 0;
    case WM_PAINT:
        view_paint(hwnd);
        return 0;
    case WM_COMMAND:
        return 0;
    default:
        break;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}
