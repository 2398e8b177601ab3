/*
 * The application's message boxes: caption " Message ", information icon.
 */
#ifndef PIXAPP_MESSAGE_H
#define PIXAPP_MESSAGE_H

#include "pixplat/api.h"

/* Shows the text in a box owned by the given window; returns its result. */
int Alert(HWND owner, const char* text);
/* Loads string number id of the application's string table into send_buf
 * and shows it in a box owned by hMainWnd; returns the box's result. */
int AlertR(int id);

#endif
