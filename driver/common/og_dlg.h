/*
 * The optimised gray parameters dialog "OGRAYPARAMS".
 */
#ifndef SCANR_OG_DLG_H
#define SCANR_OG_DLG_H

#include "pixplat/api.h"

BOOL SetupOGrayDialog(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam);

#endif
