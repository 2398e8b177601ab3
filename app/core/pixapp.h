/*
 * Globals of PIXAPP's main module that every part of the application uses.
 */
#ifndef PIXAPP_PIXAPP_H
#define PIXAPP_PIXAPP_H

#include "pixplat/api.h"

extern HINSTANCE hInst;  /* instance handle of the application */
extern HWND hMainWnd;    /* the main window, owner of every numbered message */
extern HGLOBAL hScanState; /* the shared ScanState record */
extern HGLOBAL hSINFO;   /* the driver's ScanInfo record, 0 while absent */

#define SEND_BUF_SIZE 81 /* 80 characters and the terminator */
#define STR_SIZE 256
extern char send_buf[SEND_BUF_SIZE]; /* loaded message texts */
extern char str[STR_SIZE];           /* formatted texts */

/* The application's module record: its name and string table. */
const PixModuleInfo* pixapp_module_info(void);

#endif
