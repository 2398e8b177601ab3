/*
 * The About box "ABOUTBOX": the program's version and the free memory.
 */
#ifndef PIXAPP_ABOUT_H
#define PIXAPP_ABOUT_H

#include "pixplat/api.h"

/* Controls of "ABOUTBOX". */
#define ABOUT_CONTINUE 1
#define ABOUT_FREE_MEM 11

/* Dialog procedure of "ABOUTBOX": on opening it shows the free global
 * memory in KB and gives the mouse to the Continue button; Continue ends
 * the box with 1. */
BOOL About(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);

#endif
