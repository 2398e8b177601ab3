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

/* The scan the driver was initialised for: its mode (0 colour, 1 gray,
 * 2 optimised gray, 3 black and white, 4 prescan) and its colour or gray
 * level count. */
extern int16_t imr;
extern int16_t ncr;

#define DRV_SEND_BUF_SIZE 256
extern char send_buf[DRV_SEND_BUF_SIZE]; /* messages and number formatting */

/* The driver's module record: its name, exports and string table. */
const PixModuleInfo* scanr_module_info(void);

#endif
