/*
 * The gamma correction dialog "GAMMAPARAMS".
 */
#ifndef SCANR_GAM_H
#define SCANR_GAM_H

#include "pixplat/api.h"

BOOL SetupGammaDialog(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam);

#endif
