/*
 * The Open and Save As dialogs ("OPEN", "SAVEAS").
 */
#ifndef PIXAPP_OPEN_H
#define PIXAPP_OPEN_H

#include "pixplat/api.h"

/* "OPEN": ends with the open file handle of the chosen image, or 0. */
BOOL OpenDlg(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
/* "SAVEAS": ends with 1 after a save, 2 on Cancel. */
BOOL SaveAsDlg(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);

#endif
