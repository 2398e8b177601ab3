/*
 * The driver's message boxes. The standard build gives the user back the
 * keyboard and mouse before a box is shown, since a box may end a transfer
 * that disabled them; the fast build does not touch the input state here:
 * its wait for the scanning program enables the input when it ends.
 */
#include "common/mess.h"

#include "common/dll.h"

/* The driver's string texts are at most 80 characters. */
#define ALERT_TEXT_SIZE 81

static void restore_input(void) {
#if SDV_STANDARD_BUILD
    EnableHardwareInput(TRUE);
#endif
}

int MyAlert(HWND owner, const char* text) {
    restore_input();
    return MessageBox(owner, text, " ScanDriver Message ",
                      MB_OK | MB_ICONASTERISK | MB_SYSTEMMODAL);
}

int AlertR(int id) {
    restore_input();
    static_assert(ALERT_TEXT_SIZE <= DRV_SEND_BUF_SIZE, "send_buf holds a string text");
    /* A number without a text shows an empty box rather than what send_buf
     * held before. */
    if (id < 0 || LoadString(hLib, static_cast<UINT>(id), send_buf, ALERT_TEXT_SIZE) == 0)
        send_buf[0] = '\0';
    return MessageBox(hMainWnd, send_buf, " Scan Driver Message ", MB_OK | MB_ICONASTERISK);
}
