/*
 * Stores a halftone brush as just its two colours, leaving the tile to resolve_brush, and marks
 * contexts for grayed text.
 */
#include "gdi/halftone.h"

#include "gdi/dc.h"
#include "gdi/gdi_objects.h"

namespace pix {

HBRUSH create_halftone_brush(COLORREF ink, COLORREF paper) {
    return GdiObjects::instance().add(Brush{Brush::Kind::Halftone, ink, paper, {}, {}});
}

void set_grayed_text(HDC h, bool grayed) {
    if (DeviceContext* dc = DeviceContexts::instance().find(h))
        dc->grayed_text = grayed;
}

} // namespace pix
