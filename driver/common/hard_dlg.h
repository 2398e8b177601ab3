/*
 * The serial interface dialog "SERIALPARAMS".
 */
#ifndef SCANR_HARD_DLG_H
#define SCANR_HARD_DLG_H

#include "pixplat/api.h"

BOOL SetupSerialDialog(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam);

#endif
