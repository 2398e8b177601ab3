/*
 * The gray parameters dialog "GRAYPARAMS".
 */
#ifndef SCANR_GRAY_DLG_H
#define SCANR_GRAY_DLG_H

#include "pixplat/api.h"

BOOL SetupGrayDialog(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam);

#endif
