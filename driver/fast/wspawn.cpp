/*
 * Running SERSCAN. The library waits for the program inside the invisible
 * modal dialog "DOFASTCOLOR", so that the application's windows stay
 * disabled and its loop keeps running; the program's own window shows the
 * progress. The dialog ends when the platform reports the program's end.
 */
#include "fast/wspawn.h"

#include <cstdio>
#include <cstring>

#include "common/dll.h"
#include "common/mess.h"
#include "pixora/scanrec.h"
#include "res/dlgids.h"

char szSpawnAppName[SPAWN_NAME_SIZE];
char szCommandLine[1 + COMMAND_TAIL_MAX + 1];

int16_t thr = 0;
int16_t pos = 0;
int16_t dithr = 0;

RECT frect;

namespace {

/* Posted to the dialog: the program has ended (wParam its task); the
 * program's window is on the screen and can be placed. */
#define WM_SPAWN_ENDED (WM_USER + 100)
#define WM_SPAWN_SHOWN (WM_USER + 101)

#define STR_DIALOG_STATE_LOCK 10

/* Where the program's window goes, and where the mouse is put inside it. */
#define SPAWN_X 70
#define SPAWN_Y 60
#define SPAWN_CX 500
#define SPAWN_CY 300
#define SPAWN_CURSOR_X 500
#define SPAWN_CURSOR_Y 300

HTASK spawn_task = 0; /* the program while it runs */

/* Shows the program's window in its place, without scroll bars, as a
 * captioned pop-up, and keeps the mouse inside it. The window takes the
 * keyboard, as a started program's window does, so that Ctrl+C reaches
 * the program. A program without a window (no desktop) is left as it is. */
void place_program_window(void) {
    const HWND wnd = FindWindow(nullptr, SPAWN_WINDOW_TITLE);
    if (wnd == 0)
        return;
    ShowScrollBar(wnd, SB_HORZ, FALSE);
    ShowScrollBar(wnd, SB_VERT, FALSE);
    /* The system menu stays, so that the user can close the window to
     * cancel the transfer. */
    SetWindowLong(wnd, GWL_STYLE,
                  static_cast<LONG>(WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU));
    SetWindowPos(wnd, 0, SPAWN_X, SPAWN_Y, SPAWN_CX, SPAWN_CY, SWP_NOZORDER);
    GetWindowRect(wnd, &frect);
    SetCursorPos(SPAWN_CURSOR_X, SPAWN_CURSOR_Y);
    ClipCursor(&frect);
    SetActiveWindow(wnd);
}

/* The wait is over: the mouse and keyboard are the user's again. */
void end_wait(HWND dlg, int result) {
    ClipCursor(nullptr);
    ReleaseCapture();
    EnableHardwareInput(TRUE);
    EndDialog(dlg, result);
}

/* Takes the threshold and the polarity for the command tail and starts
 * the program. Returns false when the dialog has been ended. */
bool start_program(HWND dlg) {
    auto* state = static_cast<ScanStateRec*>(GlobalLock(hScanState));
    if (state == nullptr) {
        /* A prescan has disabled the input already: the box must be
         * answerable. */
        EnableHardwareInput(TRUE);
        AlertR(STR_DIALOG_STATE_LOCK);
        end_wait(dlg, 0);
        return false;
    }
    thr = state->threshold;
    pos = state->positive;
    GlobalUnlock(hScanState);

    std::snprintf(szSpawnAppName, sizeof szSpawnAppName, "%s", "serscan.exe");
    BuildCommandTail();

    GlobalCompact(0xFFFFFFFFu);
    EnableHardwareInput(FALSE);
    spawn_task = StartProgram(szSpawnAppName, szCommandLine + 1);
    if (spawn_task == 0) {
        /* Nothing will end: the scan has failed. */
        end_wait(dlg, 0);
        return false;
    }
    /* Placed once the dialog is up, so that the program's window is the
     * active one; the end is posted after that (at once if it has come). */
    PostMessage(dlg, WM_SPAWN_SHOWN, 0, 0);
    SetProgramNotify(spawn_task, dlg, WM_SPAWN_ENDED);
    return true;
}

} // namespace

int BuildCommandTail(void) {
    const int16_t numbers[COMMAND_TAIL_NUMBERS] = {
        xr, wr, yr, hr, imr, dpir, gr, ncr, dithr, ser_mode, ser_port, pos, thr,
    };
    char* text = szCommandLine + 1;
    const size_t room = sizeof szCommandLine - 1;
    size_t len = 0;
    for (int16_t n : numbers) {
        const int w = std::snprintf(text + len, room - len, " %d", n);
        /* Every 16-bit number fits (COMMAND_TAIL_MAX); this cannot cut. */
        if (w < 0 || static_cast<size_t>(w) >= room - len)
            break;
        len += static_cast<size_t>(w);
    }
    text[len] = '\0';
    szCommandLine[0] = static_cast<char>(len);
    return static_cast<int>(len);
}

BOOL FastColorDialog(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    (void)lParam;
    switch (msg) {
    case WM_INITDIALOG:
        start_program(dlg);
        return TRUE;
    case WM_SPAWN_SHOWN:
        if (spawn_task != 0)
            place_program_window();
        return TRUE;
    case WM_SPAWN_ENDED:
        if (spawn_task == 0 || static_cast<HTASK>(wParam) != spawn_task)
            return TRUE;
        WaitProgram(spawn_task, 0, nullptr); /* releases the task */
        spawn_task = 0;
        end_wait(dlg, 1);
        return TRUE;
    case WM_COMMAND:
        /* Ending the wait while the program still writes its file would
         * hand a partial file over as the scan: the program is asked to
         * stop (it then deletes its file), and its end ends the wait. */
        if (wParam == IDF_DONE && spawn_task != 0)
            InterruptProgram(spawn_task);
        return TRUE;
    default:
        return FALSE;
    }
}

int RunScanProgram(void) {
    const int result = DialogBox(hLib, "DOFASTCOLOR", hMainWnd, FastColorDialog);
    if (result != 1)
        EnableHardwareInput(TRUE);
    return result == 1 ? 1 : 0;
}
