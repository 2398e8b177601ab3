// BitBlt and StretchBlt: screen to memory, memory to screen, screen to
// screen and memory to memory, with the blit raster operations on whole
// indices. The source rectangle is copied out first, so source and
// destination may overlap. Source pixels outside the source's surface
// leave their destination pixels alone. Stretching samples the nearest
// source pixel: destination column dx takes source column dx * swidth /
// width, and rows likewise.
#include <algorithm>
#include <cstdint>
#include <vector>

#include "gdi/canvas.h"
#include "gdi/dc.h"
#include "gdi/paint.h"
#include "gdi/raster.h"
#include "pixplat/gdi.h"

namespace pix {

namespace {

// The part of a source rectangle that lies on the source's surface.
struct SourceCopy {
    IRect area;                  // in source context coordinates, as asked
    IRect got;                   // the part copied, the same coordinates
    std::vector<uint8_t> pixels; // got.width() * got.height()
    bool mono = false;
    uint8_t bk_index = 0; // the source's background colour, for colour to mono

    bool has(int x, int y) const { return got.contains(x, y); }
    uint8_t at(int x, int y) const {
        return pixels[size_t(y - got.top) * got.width() + (x - got.left)];
    }
};

SourceCopy copy_source(DeviceContext& src, int sx, int sy, int swidth, int sheight) {
    SourceCopy copy;
    copy.area = {sx, sy, sx + swidth, sy + sheight};
    Canvas canvas(src);
    if (!canvas.valid())
        return copy;
    copy.mono = canvas.mono();
    copy.bk_index = canvas.index_of(src.bk_colour);
    IRect surface{0, 0, canvas.width(), canvas.height()};
    IRect got = copy.area.offset(canvas.ox(), canvas.oy()).intersect(surface);
    if (got.empty())
        return copy;
    copy.pixels.resize(size_t(got.width()) * got.height());
    for (int y = got.top; y < got.bottom; ++y) {
        const uint8_t* line = canvas.row(y) + got.left;
        std::copy(line, line + got.width(),
                  copy.pixels.begin() + size_t(y - got.top) * got.width());
    }
    copy.got = got.offset(-canvas.ox(), -canvas.oy());
    return copy;
}

// A plain copy at the same size between two colour surfaces, the common
// case of painting (strips, bitmaps, scrolling): whole rows at a time,
// masked to the destination's indices. Does what the general loop does for
// SRCCOPY.
void copy_rows(Canvas& canvas, const SourceCopy& source, int left, int top, int width, int height,
               int sx, int sy) {
    const IRect wanted{left, top, left + width, top + height};
    const IRect from_source = source.got.offset(left - sx, top - sy);
    const uint8_t mask = canvas.mask();
    for (const IRect& c : canvas.clip()) {
        const IRect part = wanted.intersect(c).intersect(from_source);
        for (int y = part.top; y < part.bottom; ++y) {
            const uint8_t* from = &source.pixels[size_t(y - from_source.top) * source.got.width() +
                                                 (part.left - from_source.left)];
            uint8_t* to = canvas.row(y) + part.left;
            if (mask == 0xFF)
                std::copy(from, from + part.width(), to);
            else
                std::transform(from, from + part.width(), to,
                               [mask](uint8_t v) { return uint8_t(v & mask); });
        }
    }
}

// Coordinates and extents are 16-bit in the system; wider values are held
// to that range.
int coord(int v) {
    return std::clamp(v, -32768, 32767);
}

BOOL blit(HDC dst_h, int x, int y, int width, int height, HDC src_h, int sx, int sy, int swidth,
          int sheight, DWORD rop) {
    x = coord(x), y = coord(y), width = coord(width), height = coord(height);
    sx = coord(sx), sy = coord(sy), swidth = coord(swidth), sheight = coord(sheight);
    DeviceContext* dst = DeviceContexts::instance().find(dst_h);
    if (dst == nullptr)
        return FALSE;
    const uint8_t code = rop3_code(rop);
    const bool uses_source = rop3_uses_source(code);
    DeviceContext* src = uses_source ? DeviceContexts::instance().find(src_h) : nullptr;
    if (uses_source && src == nullptr)
        return FALSE;
    if (width < 0 || height < 0 || (uses_source && (swidth < 0 || sheight < 0)))
        return FALSE;
    if (width == 0 || height == 0 || (uses_source && (swidth == 0 || sheight == 0)))
        return TRUE;

    SourceCopy source;
    if (uses_source)
        source = copy_source(*src, sx, sy, swidth, sheight);

    Canvas canvas(*dst);
    if (!canvas.valid())
        return FALSE;
    BrushPaint brush;
    if (rop3_uses_pattern(code)) {
        brush = resolve_brush(dst->brush, *dst, canvas);
        if (brush.null)
            return TRUE;
    }
    const uint8_t text_index = canvas.index_of(dst->text_colour);
    const uint8_t bk_index = canvas.index_of(dst->bk_colour);
    auto convert = [&](uint8_t v) -> uint8_t {
        if (source.mono && !canvas.mono())
            return v ? bk_index : text_index;
        if (!source.mono && canvas.mono())
            return v == source.bk_index ? 1 : 0;
        return v & canvas.mask();
    };

    const int left = x + canvas.ox(), top = y + canvas.oy();
    if (rop == SRCCOPY && swidth == width && sheight == height && !source.mono && !canvas.mono()) {
        copy_rows(canvas, source, left, top, width, height, sx, sy);
        return TRUE;
    }
    IRect r{left, top, left + width, top + height};
    canvas.fill(r, [&](int tx, int ty, uint8_t& px) {
        uint8_t s = 0;
        if (uses_source) {
            int col = sx + static_cast<int>(int64_t(tx - left) * swidth / width);
            int row = sy + static_cast<int>(int64_t(ty - top) * sheight / height);
            if (!source.has(col, row))
                return;
            s = convert(source.at(col, row));
        }
        px = apply_rop3(code, brush.at(tx, ty), s, px) & canvas.mask();
    });
    return TRUE;
}

} // namespace

} // namespace pix

PIXAPI BOOL BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int sx, int sy,
                   DWORD rop) {
    return pix::blit(dst, x, y, width, height, src, sx, sy, width, height, rop);
}

// Negative extents (mirroring) are not supported and fail.
PIXAPI BOOL StretchBlt(HDC dst, int x, int y, int width, int height, HDC src, int sx, int sy,
                       int swidth, int sheight, DWORD rop) {
    return pix::blit(dst, x, y, width, height, src, sx, sy, swidth, sheight, rop);
}
