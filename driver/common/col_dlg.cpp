/*
 * The colour parameters dialog "COLORPARAMS": the number of colours (2 to
 * 256) and dithering. A level count of 2, which the black-and-white dialog
 * leaves, is offered as 256 colours.
 */
#include "common/col_dlg.h"

#include "common/paramdlg.h"
#include "common/ssetup.h"
#include "res/dlgids.h"

BOOL SetupColorDialog(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    static const ParamDialog colours = {
        &int_colors,
        2,
        256,
        col_text,
        IDP_DITHER,
        &int_dither,
        [](const ScanStateRec* copy) {
            int_dither = copy->dither;
            int_colors = copy->levels == 2 ? 256 : copy->levels;
        },
        [](ScanStateRec* copy) {
            copy->levels = int_colors;
            copy->dither = int_dither;
            copy->scan_mode = SCAN_MODE_COLOR;
            copy->positive = 1;
        },
    };
    return ParamDialogProc(&colours, dlg, msg, wParam, lParam);
}
