/*
 * The colour parameters dialog "COLORPARAMS".
 */
#ifndef SCANR_COL_DLG_H
#define SCANR_COL_DLG_H

#include "pixplat/api.h"

BOOL SetupColorDialog(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam);

#endif
