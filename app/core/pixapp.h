/*
 * Globals of PIXAPP's main module that every part of the application uses.
 */
#ifndef PIXAPP_PIXAPP_H
#define PIXAPP_PIXAPP_H

#include "pixplat/api.h"

extern HINSTANCE hInst;    /* instance handle of the application */
extern HWND hMainWnd;      /* the main window, owner of every numbered message */
extern HGLOBAL hScanState; /* the shared ScanState record */
extern HGLOBAL hSINFO;     /* the driver's ScanInfo record, 0 while absent */

#define SEND_BUF_SIZE 81 /* 80 characters and the terminator */
#define STR_SIZE 256
extern char send_buf[SEND_BUF_SIZE]; /* loaded message texts */
extern char str[STR_SIZE];           /* formatted texts */

/* What the main window knows about the session. */
extern HWND hDlgModeless;  /* the modeless scan control dialog, 0 while absent */
extern int16_t bSaveEnabled; /* the shown image may be saved */
extern int16_t image_active; /* an image is shown in the view window */
extern int16_t status;       /* Exit: 1 go on, 0 cancelled */
extern HFILE fi;             /* the image file of the Open dialog, 0 after Close */
extern char OpenName[PIX_PATH_MAX]; /* full path of the shown image */

extern HINSTANCE hScanLibrary; /* the scanner driver, 0 while not loaded */
#define SDV_NAME_SIZE 12
extern char sdv[SDV_NAME_SIZE]; /* driver file name from WIN.INI */
#define SCANNER_NAME_SIZE 31
extern char scanner_name[SCANNER_NAME_SIZE];

/* The scan template record; bytes 206, 216 and 217 are read. */
#define SCAN_DATA_SIZE 256
extern BYTE ScanData[SCAN_DATA_SIZE];
#define SCANDATA_UNIT 206
#define SCANDATA_INIT_A 216
#define SCANDATA_INIT_B 217

/* Display kind: 1 VGA 256 colours, 2 8514/A, 3 any other display. */
#define VDEV_VGA256 1
#define VDEV_8514 2
#define VDEV_OTHER 3
extern int16_t V_DEVICE;
extern int16_t PalMethod; /* 67 when the display lacks 256 colours, else 0 */

/* The start-up palette and the shown image's palette (768 bytes each,
 * 6-bit R, G, B), with the palette registers saved beside them. */
#define PAL_BYTES 768
#define PAL_REGS 8
extern HGLOBAL hPrePal;
extern BYTE* lpPrePal;
extern HGLOBAL hTmpPal;
extern BYTE* lpTmpPal;
extern BYTE PreRegs[PAL_REGS];
extern BYTE TmpRegs[PAL_REGS];

#define SYS_COLOR_COUNT 13
extern COLORREF sys_colors[SYS_COLOR_COUNT];
extern int sys_index[SYS_COLOR_COUNT];
extern const COLORREF app_colors[SYS_COLOR_COUNT];

/* One dialog unit in pixels; every placement is a constant times these. */
extern float xChar;
extern float yChar;
extern int16_t CyCaption, VScroll_Size, HScroll_Size, xClient, yClient, CyMenu, CxFrame,
    CyFrame;
extern HCURSOR hSaveCursor;
extern HCURSOR hHourGlass;

/* The selected scan area in 1/50 inch. */
extern RECT Rect;

/* The start-up directory (work files live there) and the saved drive. */
extern char PreTmpPath[PIX_PATH_MAX];
extern int16_t saved_drive;
extern char saved_dir[PIX_PATH_MAX];

#define MENU_ITEM_LIST_SIZE 21
extern int16_t MenuItemList[MENU_ITEM_LIST_SIZE]; /* zero-terminated */

extern HWND hWndPopUp;    /* the scanning window */
extern HWND hWnd_ViewWnd; /* the view window */

/* The application's module record: its name, string table and resources. */
const PixModuleInfo* pixapp_module_info(void);

#endif
