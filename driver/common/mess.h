/*
 * The driver's message boxes.
 */
#ifndef SCANR_MESS_H
#define SCANR_MESS_H

#include "pixplat/api.h"

/* Re-enables hardware input (standard build), then shows the text in a
 * system-modal box with the information icon, caption
 * " ScanDriver Message ". Returns the box's result. */
int MyAlert(HWND owner, const char* text);
/* Re-enables hardware input (standard build), loads string number id of the
 * driver's string table into send_buf and shows it in a box owned by
 * hMainWnd, caption " Scan Driver Message ". Returns the box's result. */
int AlertR(int id);

#endif
