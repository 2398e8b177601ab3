/*
 * The program's entry: the window classes, the main window and the
 * message loop.
 */
#ifndef PIXAPP_WINMAIN_H
#define PIXAPP_WINMAIN_H

#include "pixplat/api.h"

/* The main window's background: a pattern brush of the bitmap
 * "pxrBrush". */
extern HBITMAP hPixoraBitmap;
extern HBRUSH hPixoraBrush;

/* Registers the seven window classes of the application. Returns nonzero
 * when every registration succeeded, 0 otherwise. */
BOOL BitmapInit(HINSTANCE hInstance);

/* Runs the application: the resource list, the classes (only when no
 * earlier instance runs), the main window and the message loop. Returns
 * the quit code, or 0 when the classes or the main window cannot be
 * made. */
int WINMAIN(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpszCmdLine, int nCmdShow);

#endif
