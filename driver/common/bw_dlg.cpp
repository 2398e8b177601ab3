/*
 * The black-and-white parameters dialog "BWPARAMS": the threshold
 * (thresh_min to thresh_max) and a positive or negative image. A black and
 * white scan has two levels.
 */
#include "common/bw_dlg.h"

#include "common/paramdlg.h"
#include "common/ssetup.h"
#include "res/dlgids.h"

BOOL SetupBWDialog(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    const ParamDialog threshold = {
        &int_thresh_val,
        thresh_min,
        thresh_max,
        thresh_text,
        IDP_CHECK,
        &int_positive,
        [](const ScanStateRec* copy) {
            int_thresh_val = copy->threshold;
            int_positive = copy->positive;
        },
        [](ScanStateRec* copy) {
            copy->threshold = int_thresh_val;
            copy->positive = int_positive;
            copy->scan_mode = SCAN_MODE_BW;
            copy->levels = 2;
        },
    };
    return ParamDialogProc(&threshold, dlg, msg, wParam, lParam);
}
