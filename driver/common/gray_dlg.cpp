/*
 * The gray parameters dialog "GRAYPARAMS": the number of gray shades (2 to
 * 256) and whether the scan is dithered to black and white. A level count
 * of 2 is offered as 256 shades.
 */
#include "common/gray_dlg.h"

#include "common/paramdlg.h"
#include "common/ssetup.h"
#include "res/dlgids.h"

BOOL SetupGrayDialog(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    static const ParamDialog shades = {
        &int_colors,
        2,
        256,
        gray_text,
        IDP_CHECK,
        &int_dither,
        [](const ScanStateRec* copy) {
            int_colors = copy->levels == 2 ? 256 : copy->levels;
            int_dither = copy->dither;
        },
        [](ScanStateRec* copy) {
            copy->levels = int_colors;
            copy->scan_mode = SCAN_MODE_GRAY;
            copy->dither = int_dither;
            copy->positive = 1;
        },
    };
    return ParamDialogProc(&shades, dlg, msg, wParam, lParam);
}
