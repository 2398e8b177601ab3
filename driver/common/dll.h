/*
 * The driver's globals, one instance per loaded library.
 */
#ifndef SCANR_DLL_H
#define SCANR_DLL_H

#include "pixplat/api.h"

extern HWND hMainWnd;      /* application main window, owner of every box */
extern HGLOBAL hScanState; /* the application's ScanState */
extern HINSTANCE hLib;     /* the library's module handle: its resources */
extern HINSTANCE hInst;    /* the application's instance handle */
extern HGLOBAL hSINFO;     /* ScanInfo, created by the driver */
extern HGLOBAL hSD;        /* the driver work block */

/* The serial port: its id (negative while not open), its settings, which
 * port (0 COM1, 1 COM2) and which speed (0 9600 baud, 1 57600 baud). */
extern int16_t CommID;
extern DCB ScanDCB;
extern int16_t ser_port;
extern int16_t ser_mode;

#define ROM_VERSION_SIZE 20
extern char rom_version[ROM_VERSION_SIZE]; /* the scanner's identification, "" until known */

/* The scan the driver was initialised for: rectangle in 1/50 inch, mode
 * (0 colour, 1 gray, 2 optimised gray, 3 black and white, 4 prescan),
 * resolution index (0 50, 1 100, 2 200 dots per inch), gamma flag, and
 * the gray level count of the prescan level map. */
extern int16_t xr, yr, wr, hr;
extern int16_t imr;
extern int16_t dpir;
extern int16_t gr;
extern int16_t ncr;

/* Time-outs in milliseconds on the tick count. */
extern uint32_t read_timeout;
extern uint32_t fast_timeout;
extern uint32_t longDelay;  /* 98000 */
extern uint32_t shortDelay; /* 9000 */

extern HWND hWnd_Mess; /* the "Scan Status" window of a transfer */

extern int16_t bGammaTable;
extern int16_t bGammaChange;

/* The gamma curves: five triples (high, low, gamma x 100) for red, green,
 * blue, neutral and all; tmp_line is the setup dialog's copy. */
#define GAMMA_LINE_WORDS 15
extern uint16_t line[GAMMA_LINE_WORDS];
extern uint16_t tmp_line[GAMMA_LINE_WORDS];

#if SDV_FAST_BUILD
/* The fast build's gamma table block, computed at open from the first
 * curve: its handle, and its address while it is locked. */
#define GAMMA_TABLE_SIZE 12800
extern HGLOBAL hGT;
extern uint16_t* gt;
#endif

#define DRV_SEND_BUF_SIZE 256
extern char send_buf[DRV_SEND_BUF_SIZE]; /* messages and number formatting */

/* The driver's module record: its name, string table and dialogs; each
 * build adds its exports. */
const PixModuleInfo* scanr_module_info(void);

#endif
