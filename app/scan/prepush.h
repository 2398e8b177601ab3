/*
 * The scan control dialog's Prescan and Options buttons: the prescan of
 * the selected area into "prescan.tmp", and the driver's setup dialog.
 */
#ifndef PIXAPP_PREPUSH_H
#define PIXAPP_PREPUSH_H

#include <cstdint>

#include "pixplat/api.h"

/* Prescans the rectangle (1/50 inch) from the start-up directory. On
 * success records the area in rcPrescan, sets bPrescan and returns 0;
 * otherwise shows "Prescan Failure", deletes "prescan.tmp" and returns
 * -1. */
int PreScanPush(HWND hWnd, int16_t left, int16_t top, int16_t right, int16_t bottom);

/* Runs the driver's setup dialog "SETUP_SCAN" owned by hWnd, which edits
 * ScanState. Returns 0 (a missing library or export is reported). */
int OptionPush(HWND hWnd);

#endif
