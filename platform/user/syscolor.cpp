// GetSysColor and SetSysColors. The first values give the look of the
// system's desktop: white desktop and windows, black captions and frames,
// gray scroll bars and active borders.
#include "user/syscolor.h"

#include <array>

#include "gdi/halftone.h"
#include "user/repaint.h"

namespace {

// The colours and the brushes made from them, both indexed by system colour number. A zero handle
// means not made yet, and whoever changes a colour must reset the handles that depend on it.
struct SysColors {
    std::array<DWORD, PIX_SYSCOLOR_COUNT> rgb{
        RGB(192, 192, 192), // COLOR_SCROLLBAR
        RGB(255, 255, 255), // COLOR_BACKGROUND
        RGB(0, 0, 0),       // COLOR_ACTIVECAPTION
        RGB(255, 255, 255), // COLOR_INACTIVECAPTION
        RGB(255, 255, 255), // COLOR_MENU
        RGB(255, 255, 255), // COLOR_WINDOW
        RGB(0, 0, 0),       // COLOR_WINDOWFRAME
        RGB(0, 0, 0),       // COLOR_MENUTEXT
        RGB(0, 0, 0),       // COLOR_WINDOWTEXT
        RGB(255, 255, 255), // COLOR_CAPTIONTEXT
        RGB(192, 192, 192), // COLOR_ACTIVEBORDER
        RGB(255, 255, 255), // COLOR_INACTIVEBORDER
        RGB(255, 255, 255), // COLOR_APPWORKSPACE
    };
    std::array<HBRUSH, PIX_SYSCOLOR_COUNT> brush{};
    HBRUSH track = 0;
};

SysColors& colors() {
    // Built on the first call, so the starting colours are in place whoever asks first.
    static SysColors c;
    return c;
}

bool valid_index(int index) {
    return index >= 0 && index < PIX_SYSCOLOR_COUNT;
}

} // namespace

namespace pix {

HBRUSH syscolor_brush(int index) {
    if (!valid_index(index))
        return 0;
    SysColors& c = colors();
    const auto i = static_cast<size_t>(index);
    if (c.brush[i] == 0)
        c.brush[i] = CreateSolidBrush(c.rgb[i]);
    return c.brush[i];
}

HBRUSH scroll_track_brush() {
    SysColors& c = colors();
    // Blends two system colours, so it is cached apart from the solid brushes.
    if (c.track == 0)
        c.track = create_halftone_brush(c.rgb[COLOR_SCROLLBAR], c.rgb[COLOR_WINDOW]);
    return c.track;
}

HBRUSH background_brush(HBRUSH class_background) {
    // Small values are read as a colour index plus one: 6 gives index 5, COLOR_WINDOW. Zero and
    // larger values come back unchanged.
    if (class_background >= 1 && class_background <= PIX_SYSCOLOR_COUNT)
        return syscolor_brush(class_background - 1);
    return class_background;
}

} // namespace pix

DWORD GetSysColor(int index) {
    // The 0 for a bad index equals black, so the result alone cannot reveal the error.
    return valid_index(index) ? colors().rgb[static_cast<size_t>(index)] : 0;
}

void SetSysColors(int count, const int* elements, const DWORD* colours) {
    if (count <= 0 || elements == nullptr || colours == nullptr)
        return;
    SysColors& c = colors();
    bool changed = false;
    for (int k = 0; k < count; ++k) {
        // A bad index skips only its own entry; the others still take effect.
        const int index = elements[k];
        if (!valid_index(index))
            continue;
        const auto i = static_cast<size_t>(index);
        c.rgb[i] = colours[k];
        // A brush handle obtained earlier dies here, so ask syscolor_brush again after a change.
        if (c.brush[i] != 0) {
            DeleteObject(c.brush[i]);
            c.brush[i] = 0;
        }
        changed = true;
    }
    // Dropped after any change, even to colours it does not use; the next request rebuilds it.
    if (changed && c.track != 0) {
        DeleteObject(c.track);
        c.track = 0;
    }
    // Runs once for the whole batch, after the old brushes are gone, so the repainting it causes
    // picks up the new colours.
    if (changed)
        pix::system_colours_changed();
}
