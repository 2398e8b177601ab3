/*
 * Maps the colours of a pen or brush handle to indices of one canvas. Handles that are unknown or
 * of another type give the default null paint, as PS_NULL does. Solid brushes set only the index;
 * halftones and patterns fill the tile that BrushPaint::at reads.
 */
#include "gdi/paint.h"

#include "gdi/gdi_objects.h"
#include "gdi/halftone.h"

namespace pix {

PenPaint resolve_pen(HPEN pen, const Canvas& canvas) {
    PenPaint paint;
    const Pen* p = GdiObjects::instance().get<Pen>(pen);
    if (p == nullptr || p->style == PS_NULL)
        return paint;
    paint.null = false;
    paint.index = canvas.index_of(p->colour);
    return paint;
}

BrushPaint resolve_brush(HBRUSH brush, const DeviceContext& dc, const Canvas& canvas) {
    BrushPaint paint;
    const Brush* b = GdiObjects::instance().get<Brush>(brush);
    if (b == nullptr || b->kind == Brush::Kind::Null)
        return paint;
    paint.null = false;
    if (b->kind == Brush::Kind::Solid) {
        paint.index = canvas.index_of(b->colour);
        return paint;
    }
    paint.solid = false;
    if (b->kind == Brush::Kind::Halftone) {
        const uint8_t ink = canvas.index_of(b->colour);
        const uint8_t paper = canvas.index_of(b->paper);
        // i = 9 is x 1, y 1, an even sum, so ink; the even tile side keeps the checkerboard
        // unbroken between tiles.
        for (int i = 0; i < 64; ++i)
            paint.tile[size_t(i)] = halftone_ink(i % 8, i / 8) ? ink : paper;
        return paint;
    }
    bool tile_mono = b->tile_format == BitmapFormat::Mono;
    // Read at each call, so one mono pattern follows the colours of whichever context draws with
    // it.
    uint8_t fg = canvas.index_of(dc.text_colour);
    uint8_t bg = canvas.index_of(dc.bk_colour);
    for (size_t i = 0; i < paint.tile.size(); ++i) {
        uint8_t v = b->tile[i];
        if (tile_mono)
            paint.tile[i] = v ? bg : fg;
        else if (canvas.mono())
            paint.tile[i] =
                canvas.index_of(colour_of_index(v)); // a monochrome canvas holds no lock
        else
            paint.tile[i] = v & canvas.mask();
    }
    return paint;
}

} // namespace pix
