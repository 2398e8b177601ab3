/*
 * The black-and-white parameters dialog "BWPARAMS".
 */
#ifndef SCANR_BW_DLG_H
#define SCANR_BW_DLG_H

#include "pixplat/api.h"

BOOL SetupBWDialog(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam);

#endif
