/*
 * Progress texts of the renderers.
 */
#include "render/progress.h"

// Routes progress texts to the status window or, while its handle is 0, to one replaceable
// callback. Each text function tests its own handle, so caption and body can take different
// routes.
HWND hWnd_MSG = 0;
HWND hWnd_Message = 0;

static ProgressSink progress_sink = nullptr;

void SetProgressSink(ProgressSink sink) {
    progress_sink = sink;
}

void ShowProgress(const char* text) {
    if (hWnd_Message != 0)
        SetWindowText(hWnd_Message, text);
    else if (progress_sink != nullptr)
        progress_sink(text, 0);
}

void ShowProgressCaption(const char* text) {
    if (hWnd_MSG != 0)
        SetWindowText(hWnd_MSG, text);
    else if (progress_sink != nullptr)
        progress_sink(text, 1);
}

void ShowArrowCursor(void) {
    if (hWnd_MSG != 0)
        SetCursor(LoadCursor(0, IDC_ARROW));
}
