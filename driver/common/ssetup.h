/*
 * The main setup dialog "SETUP_SCAN": a copy of ScanState edited and written back on OK.
 */
#ifndef SCANR_SSETUP_H
#define SCANR_SSETUP_H

#include "pixplat/api.h"

BOOL SDV_ScanSetupDialog(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam);
/* Fills the status lines 500..506 from the copy. Returns 0 or -1. */
int ScanStatReport(HWND dlg);

#endif
