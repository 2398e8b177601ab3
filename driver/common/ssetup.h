/*
 * The main setup dialog "SETUP_SCAN": a copy of ScanState edited and written back on OK.
 * Its sub-dialogs share the state below.
 */
#ifndef SCANR_SSETUP_H
#define SCANR_SSETUP_H

#include "common/dlgtools.h"
#include "pixora/scanrec.h"
#include "pixplat/api.h"

/* Procedure id of the dialog's copy of ScanState. */
#define PID_SETUP_SCANNER 0xA02

/* The copy of ScanState: its handle, and its address, locked from the
 * opening of the setup dialog until it closes. */
extern HGLOBAL hTmpState;
extern ScanStateRec* TmpScan;

/* The dialog's copies of ser_port, ser_mode and bGammaTable, taken over on OK. */
extern int16_t tmp_port;
extern int16_t tmp_ser_mode;
extern int16_t tmp_bGammaTable;

/* The values being edited in the mode dialogs. */
extern int16_t int_colors;
extern int16_t int_dither;
extern int16_t int_thresh_val;
extern int16_t int_positive;
extern int16_t thresh_min; /* 0 */
extern int16_t thresh_max; /* 255 */

/* The number last shown in each mode dialog's edit field. */
extern char col_text[DLG_TEXT_SIZE];
extern char gray_text[DLG_TEXT_SIZE];
extern char ogray_text[DLG_TEXT_SIZE];
extern char thresh_text[DLG_TEXT_SIZE];

/* Locks the copy for a sub-dialog; shows string 10 when it fails. Returns
 * the copy or null. */
ScanStateRec* LockTmpState(void);

BOOL SDV_ScanSetupDialog(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam);
/* Fills the status lines 500..506 from the copy. Returns 0 or -1. */
int ScanStatReport(HWND dlg);

#endif
