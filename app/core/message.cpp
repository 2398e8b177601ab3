/*
 * The application's message boxes. Every numbered message of the
 * application is shown through AlertR.
 */
#include "core/message.h"

#include "core/pixapp.h"

static const char ALERT_CAPTION[] = " Message ";

int Alert(HWND owner, const char* text) {
    return MessageBox(owner, text, ALERT_CAPTION, MB_OK | MB_ICONASTERISK);
}

int AlertR(int id) {
    /* At most 80 characters; a number without a text shows an empty box
     * rather than the text loaded before. */
    if (id < 0 || LoadString(hInst, static_cast<UINT>(id), send_buf, sizeof send_buf) == 0)
        send_buf[0] = '\0';
    return MessageBox(hMainWnd, send_buf, ALERT_CAPTION, MB_OK | MB_ICONASTERISK);
}
