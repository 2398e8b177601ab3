/*
 * The driver's globals and its module record.
 */
#include "common/dll.h"

#include "res/strings.h"

HWND hMainWnd = 0;
HGLOBAL hScanState = 0;
HINSTANCE hLib = 0;
HINSTANCE hInst = 0;
HGLOBAL hSINFO = 0;
HGLOBAL hSD = 0;
int16_t imr = 0;
int16_t ncr = 0;

char send_buf[DRV_SEND_BUF_SIZE];

/* The module name is SCANR in both builds; the exports are added by the
 * driver's entry points. */
const PixModuleInfo* scanr_module_info(void) {
    static const PixModuleInfo info = {
        "SCANR", nullptr, 0, scanr_strings, scanr_string_count, nullptr, 0,
    };
    return &info;
}
