/*
 * PIXAPP's main module: the application's globals and its module record.
 */
#include "core/pixapp.h"

#include "res/resources.h"
#include "res/strings.h"

// Holds the state that the main window, the dialogs and the rendering share, with the values it
// has before WM_CREATE runs. Handles start at 0, which means absent, and the record at the end
// tells the platform the program's strings and resources.
HINSTANCE hInst = 0;
HWND hMainWnd = 0;
HGLOBAL hScanState = 0;
HGLOBAL hSINFO = 0;

char send_buf[SEND_BUF_SIZE];
char str[STR_SIZE];

HWND hDlgModeless = 0;
int16_t bSaveEnabled = 0;
int16_t image_active = 0;
int16_t status = 0;
HFILE fi = 0;
char OpenName[PIX_PATH_MAX];

HINSTANCE hScanLibrary = 0;
char sdv[SDV_NAME_SIZE];
char scanner_name[SCANNER_NAME_SIZE] = "Sharp JX-100";

BYTE ScanData[SCAN_DATA_SIZE];

int16_t V_DEVICE = VDEV_OTHER;
int16_t PalMethod = 0;

HGLOBAL hPrePal = 0;
BYTE* lpPrePal = nullptr;
HGLOBAL hTmpPal = 0;
BYTE* lpTmpPal = nullptr;
BYTE PreRegs[PAL_REGS];
BYTE TmpRegs[PAL_REGS];

COLORREF sys_colors[SYS_COLOR_COUNT];
// Entry i names the system colour whose value stands at i in sys_colors and app_colors, so the
// three arrays must keep the same order and length.
int sys_index[SYS_COLOR_COUNT] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
/* Black and white while an image's palette owns the display. */
const COLORREF app_colors[SYS_COLOR_COUNT] = {
    0x000000, 0xFFFFFF, 0x000000, 0xFFFFFF, 0xFFFFFF, 0xFFFFFF, 0x000000,
    0x000000, 0x000000, 0xFFFFFF, 0x000000, 0xFFFFFF, 0xFFFFFF,
};

// Replaced in WM_CREATE by character width / 4 and height / 8; 7 by 16 pixels would give these
// same values.
float xChar = 1.75f;
float yChar = 2.0f;
int16_t CyCaption, VScroll_Size, HScroll_Size, xClient, yClient, CyMenu, CxFrame, CyFrame;
HCURSOR hSaveCursor = 0;
HCURSOR hHourGlass = 0;

RECT Rect;

char PreTmpPath[PIX_PATH_MAX];
int16_t saved_drive = 0;
char saved_dir[PIX_PATH_MAX];

int16_t MenuItemList[MENU_ITEM_LIST_SIZE];

HWND hWndPopUp = 0;
HWND hWnd_ViewWnd = 0;

/* The application exports nothing. */
const PixModuleInfo* pixapp_module_info(void) {
    // Built once, at the first call; pixapp_resources also fills in the count.
    static const PixModuleInfo info = [] {
        PixModuleInfo i = {"PIXAPP", nullptr, 0, pixapp_strings, pixapp_string_count, nullptr, 0};
        i.resources = pixapp_resources(&i.resource_count);
        return i;
    }();
    return &info;
}
