/*
 * PIXAPP's main module: the application's globals and its module record.
 */
#include "core/pixapp.h"

#include "res/strings.h"

HINSTANCE hInst = 0;
HWND hMainWnd = 0;
HGLOBAL hScanState = 0;
HGLOBAL hSINFO = 0;

char send_buf[SEND_BUF_SIZE];
char str[STR_SIZE];

/* The application exports nothing; its resources are its string table. */
const PixModuleInfo* pixapp_module_info(void) {
    static const PixModuleInfo info = {
        "PIXAPP", nullptr, 0, pixapp_strings, pixapp_string_count, nullptr, 0,
    };
    return &info;
}
