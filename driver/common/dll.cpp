/*
 * The driver's globals and its module record.
 */
#include "common/dll.h"

#include "res/dialogs.h"
#include "res/strings.h"

HWND hMainWnd = 0;
HGLOBAL hScanState = 0;
HINSTANCE hLib = 0;
HINSTANCE hInst = 0;
HGLOBAL hSINFO = 0;
HGLOBAL hSD = 0;

int16_t CommID = -1;
DCB ScanDCB;
int16_t ser_port = 0;
int16_t ser_mode = 0;
char rom_version[ROM_VERSION_SIZE];

int16_t xr = 0, yr = 0, wr = 0, hr = 0;
int16_t imr = 0;
int16_t dpir = 0;
int16_t gr = 0;
int16_t ncr = 0;

uint32_t read_timeout = 98000;
uint32_t fast_timeout = 9000;
uint32_t longDelay = 98000;
uint32_t shortDelay = 9000;

HWND hWnd_Mess = 0;

int16_t bGammaTable = 0;
int16_t bGammaChange = 0;

uint16_t line[GAMMA_LINE_WORDS];
uint16_t tmp_line[GAMMA_LINE_WORDS];

#if SDV_FAST_BUILD
HGLOBAL hGT = 0;
uint16_t* gt = nullptr;
#endif

char send_buf[DRV_SEND_BUF_SIZE];

/* The module name is SCANR in both builds; each build's entry adds its
 * export table. */
const PixModuleInfo* scanr_module_info(void) {
    static const PixModuleInfo info = [] {
        PixModuleInfo i = {"SCANR", nullptr, 0, scanr_strings, scanr_string_count, nullptr, 0};
        i.resources = scanr_resources(&i.resource_count);
        return i;
    }();
    return &info;
}
