// Dialog units: a quarter of the system font's average character width
// across, an eighth of its height down.
#include "pixplat/dialog.h"
#include "pixplat/gdi.h"
#include "user/dialog_create.h"

namespace pix {

DialogUnits dialog_base_units() {
    // Measured on the first call and kept from then on. The 7 by 16 start values stand when there
    // is no screen DC or its metrics are unusable.
    static DialogUnits units = [] {
        DialogUnits u{7, 16};
        HDC dc = GetDC(0);
        if (dc != 0) {
            HGDIOBJ old = SelectObject(dc, GetStockObject(SYSTEM_FONT));
            TEXTMETRIC tm{};
            if (GetTextMetrics(dc, &tm) && tm.tmAveCharWidth > 0 && tm.tmHeight > 0) {
                u.cx = tm.tmAveCharWidth;
                u.cy = tm.tmHeight;
            }
            if (old != 0)
                SelectObject(dc, old);
            ReleaseDC(0, dc);
        }
        return u;
    }();
    return units;
}

int dlu_x(int x) {
    // Multiplying first keeps the fraction until the end: 10 units at a width of 7 give 70 / 4 =
    // 17, where dividing first would give 14.
    return x * dialog_base_units().cx / 4;
}

int dlu_y(int y) {
    return y * dialog_base_units().cy / 8;
}

} // namespace pix

void MapDialogRect(HWND /*dlg*/, RECT* rect) {
    if (rect == nullptr)
        return;
    // Edges are converted one by one, so rounding can change a width: at 7, edges 1 and 3 become 1
    // and 5, 4 apart, though dlu_x(2) is 3.
    rect->left = static_cast<int16_t>(pix::dlu_x(rect->left));
    rect->right = static_cast<int16_t>(pix::dlu_x(rect->right));
    rect->top = static_cast<int16_t>(pix::dlu_y(rect->top));
    rect->bottom = static_cast<int16_t>(pix::dlu_y(rect->bottom));
}

DWORD GetDialogBaseUnits(void) {
    const pix::DialogUnits u = pix::dialog_base_units();
    return static_cast<DWORD>(MAKELONG(u.cx, u.cy));
}
