/*
 * The optimised gray parameters dialog "OGRAYPARAMS": the number of gray
 * shades (2 to 256). A level count of 2 is offered as 256 shades.
 */
#include "common/og_dlg.h"

#include "common/paramdlg.h"
#include "common/ssetup.h"

BOOL SetupOGrayDialog(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    static const ParamDialog shades = {
        &int_colors,
        2,
        256,
        ogray_text,
        0,
        nullptr,
        [](const ScanStateRec* copy) { int_colors = copy->levels == 2 ? 256 : copy->levels; },
        [](ScanStateRec* copy) {
            copy->levels = int_colors;
            copy->scan_mode = SCAN_MODE_OPTGRAY;
        },
    };
    return ParamDialogProc(&shades, dlg, msg, wParam, lParam);
}
