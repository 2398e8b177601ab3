/*
 * The "Scan Status" window: a small pop-up with one centred text that
 * tells the user how the rendering of a scan goes. Its handles are
 * hWnd_MSG and hWnd_Message (render/progress.h).
 */
#ifndef PIXAPP_MSGWND_H
#define PIXAPP_MSGWND_H

#include "pixplat/api.h"

/* Number of the window's text control. */
#define MSG_TEXT_ID 100

/* Creates the "Scan Status" window owned by owner, keeps it in hWnd_MSG
 * and returns it (0 when it cannot be made). */
HWND Message_Control(HWND owner);

/* The window's procedure: its creation makes the text control
 * (hWnd_Message) and shows the window at once. */
LRESULT MessageWndProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

#endif
