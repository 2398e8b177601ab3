// Lines with the selected pen and the context's raster mode.
#include <algorithm>
#include <cstdlib>

#include "gdi/canvas.h"
#include "gdi/dc.h"
#include "gdi/paint.h"
#include "gdi/raster.h"
#include "pixplat/gdi.h"

namespace pix {

namespace {

// Coordinates are 16-bit in the system; wider values are held to that range.
int coord(int v) {
    return std::clamp(v, -32768, 32767);
}

// Bresenham's line from (x0, y0) towards (x1, y1), the last point left out,
// so that lines joined end to end draw every point once.
template <class F> void line_points(int x0, int y0, int x1, int y1, F&& plot) {
    int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    while (x0 != x1 || y0 != y1) {
        plot(x0, y0);
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

// Draws the segments of a path with one canvas (one lock for the whole path).
void draw_path(DeviceContext& dc, const POINT* points, int count) {
    Canvas canvas(dc);
    PenPaint pen = resolve_pen(dc.pen, canvas);
    if (!canvas.valid() || pen.null)
        return;
    const int mode = dc.rop2;
    for (int i = 0; i + 1 < count; ++i) {
        line_points(coord(points[i].x), coord(points[i].y), coord(points[i + 1].x),
                    coord(points[i + 1].y), [&](int x, int y) {
                        canvas.plot(x + canvas.ox(), y + canvas.oy(), [&](uint8_t& px) {
                            px = apply_rop2(mode, px, pen.index) & canvas.mask();
                        });
                    });
    }
}

} // namespace

} // namespace pix

PIXAPI DWORD MoveTo(HDC h, int x, int y) {
    pix::DeviceContext* dc = pix::DeviceContexts::instance().find(h);
    if (dc == nullptr)
        return 0;
    DWORD previous = static_cast<DWORD>(MAKELONG(dc->pos_x, dc->pos_y));
    dc->pos_x = pix::coord(x);
    dc->pos_y = pix::coord(y);
    return previous;
}

PIXAPI BOOL LineTo(HDC h, int x, int y) {
    pix::DeviceContext* dc = pix::DeviceContexts::instance().find(h);
    if (dc == nullptr)
        return FALSE;
    POINT path[2] = {{static_cast<int16_t>(dc->pos_x), static_cast<int16_t>(dc->pos_y)},
                     {static_cast<int16_t>(pix::coord(x)), static_cast<int16_t>(pix::coord(y))}};
    pix::draw_path(*dc, path, 2);
    dc->pos_x = path[1].x;
    dc->pos_y = path[1].y;
    return TRUE;
}

// The current position is neither used nor moved.
PIXAPI BOOL Polyline(HDC h, const POINT* points, int count) {
    pix::DeviceContext* dc = pix::DeviceContexts::instance().find(h);
    if (dc == nullptr || points == nullptr || count < 2)
        return FALSE;
    pix::draw_path(*dc, points, count);
    return TRUE;
}
