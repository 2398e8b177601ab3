/*
 * The main setup dialog "SETUP_SCAN". It works on a copy of ScanState that
 * stays locked while the dialog is up; the mode, serial and gamma dialogs
 * change only the copy. OK writes the copy back into ScanState, takes over
 * the port, speed and gamma-table choices and the gamma curves, and keeps
 * port and speed in WIN.INI; Cancel leaves all of it as it was.
 */
#include "common/ssetup.h"

#include <cstdio>
#include <cstring>

#include "common/bw_dlg.h"
#include "common/col_dlg.h"
#include "common/dll.h"
#include "common/gam.h"
#include "common/gray_dlg.h"
#include "common/hard_dlg.h"
#include "common/mess.h"
#include "common/og_dlg.h"
#include "pixora/resman.h"
#include "res/dlgids.h"

HGLOBAL hTmpState = 0;
ScanStateRec* TmpScan = nullptr;

int16_t tmp_port = 0;
int16_t tmp_ser_mode = 0;
int16_t tmp_bGammaTable = 0;

int16_t int_colors = 0;
int16_t int_dither = 0;
int16_t int_thresh_val = 0;
int16_t int_positive = 0;
int16_t thresh_min = 0;
int16_t thresh_max = 255;

char col_text[DLG_TEXT_SIZE];
char gray_text[DLG_TEXT_SIZE];
char ogray_text[DLG_TEXT_SIZE];
char thresh_text[DLG_TEXT_SIZE];

/* The profile keys of port and speed. */
#if SDV_FAST_BUILD
#define PROFILE_KEY_BAUD "baud"
#define PROFILE_KEY_PORT "port"
#else
#define PROFILE_KEY_BAUD "sbaud"
#define PROFILE_KEY_PORT "sport"
#endif

namespace {

/* Frees the copy; the dialog closes. */
void drop_copy(void) {
    CleanProcResource(PID_SETUP_SCANNER);
    hTmpState = 0;
    TmpScan = nullptr;
}

/* Takes the copy of ScanState and of the driver's settings. Returns false,
 * after a message, when the dialog cannot go on. */
bool open_copy(HWND dlg) {
    auto* state = static_cast<ScanStateRec*>(GlobalLock(hScanState));
    if (state == nullptr) {
        AlertR(37);
        return false;
    }
    hTmpState = AllocResMem(PID_SETUP_SCANNER, GHND, SCAN_STATE_SIZE);
    if (hTmpState == 0) {
        MyAlert(dlg, "Failed Scanner Variable Creation");
        GlobalUnlock(hScanState);
        return false;
    }
    TmpScan = static_cast<ScanStateRec*>(GlobalLock(hTmpState));
    if (TmpScan == nullptr) {
        GlobalUnlock(hScanState);
        AlertR(37);
        drop_copy();
        return false;
    }
    std::memcpy(TmpScan, state, SCAN_STATE_SIZE);
    std::memcpy(tmp_line, line, sizeof tmp_line);
    GlobalUnlock(hScanState);
    tmp_bGammaTable = bGammaTable;
    tmp_ser_mode = ser_mode;
    tmp_port = ser_port;
    return true;
}

void init_dialog(HWND dlg) {
    SetCheck(dlg, IDS_DISPLAY, TmpScan->display);
    const int dpi = static_cast<int>(TmpScan->x_resolution);
    const int res = dpi == 100 ? IDS_RES_100 : dpi == 200 ? IDS_RES_200 : IDS_RES_50;
    CheckRadioButton(dlg, IDS_RES_50, IDS_RES_200, res);
    ScanStatReport(dlg);
}

void set_resolution(HWND dlg, int id) {
    static const float dpi[3] = {50.0f, 100.0f, 200.0f};
    CheckRadioButton(dlg, IDS_RES_50, IDS_RES_200, id);
    TmpScan->x_resolution = dpi[id - IDS_RES_50];
    TmpScan->y_resolution = dpi[id - IDS_RES_50];
}

void run_sub_dialog(HWND dlg, const char* name, DLGPROC proc) {
    if (DialogBox(hLib, name, dlg, proc) == 1)
        ScanStatReport(dlg);
}

void write_number(const char* key, int16_t value) {
    char text[8];
    std::snprintf(text, sizeof text, "%d", value);
    WriteProfileString("scanr", key, text);
}

/* OK: the copy and the settings become the driver's. */
void take_copy(HWND dlg) {
    auto* state = static_cast<ScanStateRec*>(GlobalLock(hScanState));
    if (state == nullptr) {
        AlertR(37);
        drop_copy();
        EndDialog(dlg, 0);
        return;
    }
    std::memcpy(state, TmpScan, SCAN_STATE_SIZE);
    GlobalUnlock(hScanState);
    drop_copy();
    bGammaTable = tmp_bGammaTable;
    ser_mode = tmp_ser_mode;
    ser_port = tmp_port;
    write_number(PROFILE_KEY_BAUD, ser_mode);
    write_number(PROFILE_KEY_PORT, ser_port);
    std::memcpy(line, tmp_line, sizeof line);
    EndDialog(dlg, 1);
}

void command(HWND dlg, WPARAM id) {
    switch (id) {
    case IDS_RES_50:
    case IDS_RES_100:
    case IDS_RES_200:
        set_resolution(dlg, static_cast<int>(id));
        break;
    case IDS_DISPLAY: {
        int16_t display = TmpScan->display;
        Toggle(dlg, IDS_DISPLAY, &display);
        TmpScan->display = display;
        break;
    }
    case IDS_MODE_COLOR:
        run_sub_dialog(dlg, "COLORPARAMS", SetupColorDialog);
        break;
    case IDS_MODE_OPTGRAY:
        run_sub_dialog(dlg, "OGRAYPARAMS", SetupOGrayDialog);
        break;
    case IDS_MODE_GRAY:
        run_sub_dialog(dlg, "GRAYPARAMS", SetupGrayDialog);
        break;
    case IDS_MODE_BW:
        run_sub_dialog(dlg, "BWPARAMS", SetupBWDialog);
        break;
    case IDS_SET_SERIAL:
        run_sub_dialog(dlg, "SERIALPARAMS", SetupSerialDialog);
        break;
    case IDS_SET_GAMMA:
        run_sub_dialog(dlg, "GAMMAPARAMS", SetupGammaDialog);
        break;
    case IDS_SETUP_OK:
        take_copy(dlg);
        break;
    case IDS_SETUP_CANCEL:
    case IDCANCEL: /* Esc */
        drop_copy();
        EndDialog(dlg, 0);
        break;
    default:
        break;
    }
}

} // namespace

ScanStateRec* LockTmpState(void) {
    auto* copy = static_cast<ScanStateRec*>(GlobalLock(hTmpState));
    if (copy == nullptr)
        AlertR(10);
    return copy;
}

BOOL SDV_ScanSetupDialog(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    (void)lParam;
    switch (msg) {
    case WM_INITDIALOG:
        if (!open_copy(dlg)) {
            EndDialog(dlg, 0);
            return TRUE;
        }
        init_dialog(dlg);
        return TRUE;
    case WM_COMMAND:
        /* Commands come only while the copy is there: a dialog whose
         * opening failed is already ending. */
        if (TmpScan == nullptr)
            return FALSE;
        command(dlg, wParam);
        return TRUE;
    default:
        return FALSE;
    }
}

/* The status lines, by mode: 0 colour, 2 optimised gray, 3 black and white,
 * 1 and anything else gray. */
int ScanStatReport(HWND dlg) {
    auto* copy = static_cast<ScanStateRec*>(GlobalLock(hTmpState));
    if (copy == nullptr) {
        AlertR(37);
        return -1;
    }
    const int mode = copy->scan_mode;
    const char* dither = copy->dither ? "Dither On " : "Dither Off ";
    char levels[DRV_SEND_BUF_SIZE];
    const char* mode_name;
    switch (mode) {
    case SCAN_MODE_COLOR:
        mode_name = "Color";
        std::snprintf(levels, sizeof levels, "%s", sint("Colors ", copy->levels));
        break;
    case SCAN_MODE_OPTGRAY:
        mode_name = "Opt Gray";
        std::snprintf(levels, sizeof levels, "%s", sint("Gray Shades ", copy->levels));
        dither = "Dither N/A";
        break;
    case SCAN_MODE_BW:
        mode_name = "BW";
        std::snprintf(levels, sizeof levels, "%s", "Colors 2 ");
        dither = copy->positive ? "Positive Image" : "Negative Image";
        break;
    default:
        mode_name = "Gray";
        std::snprintf(levels, sizeof levels, "%s", sint("Gray Shades ", copy->levels));
        break;
    }
    SetDlgItemText(dlg, IDS_STAT_FIRST + 0, mode_name);
    SetDlgItemText(dlg, IDS_STAT_FIRST + 1, levels);
    SetDlgItemText(dlg, IDS_STAT_FIRST + 2, dither);
    SetDlgItemText(dlg, IDS_STAT_FIRST + 3, copy->gamma ? "Gamma On" : "Gamma Off ");
    SetDlgItemText(dlg, IDS_STAT_FIRST + 4, tmp_ser_mode == 1 ? "56K Baud " : "9600 Baud ");
    SetDlgItemText(dlg, IDS_STAT_FIRST + 5, tmp_port == 1 ? "COM2 " : "COM1 ");
    /* The threshold as the B/W dialog last showed it: nothing before that
     * dialog has been opened. */
    char threshold[sizeof "Threshold " + DLG_TEXT_SIZE];
    std::snprintf(threshold, sizeof threshold, "Threshold %.*s", DLG_TEXT_SIZE - 1, thresh_text);
    SetDlgItemText(dlg, IDS_STAT_FIRST + 6, mode == SCAN_MODE_BW ? threshold : " ");
    GlobalUnlock(hTmpState);
#if SDV_STANDARD_BUILD
    if (rom_version[0] != '\0') {
        char rom[ROM_VERSION_SIZE];
        std::snprintf(rom, sizeof rom, "%.*s", ROM_VERSION_SIZE - 1, rom_version);
        SetDlgItemText(dlg, IDS_ROM_VERSION, rom);
    }
#endif
    return 0;
}
