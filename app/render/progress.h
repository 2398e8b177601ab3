/*
 * Progress of a render: the texts the renderers show while they work. In
 * the application they go into the "Scan Status" window (its caption
 * hWnd_MSG, its text control hWnd_Message); while that window does not
 * exist they go to a sink that a window-less program sets (pxftool prints
 * them on stderr).
 */
#ifndef PIXAPP_RENDER_PROGRESS_H
#define PIXAPP_RENDER_PROGRESS_H

#include "pixplat/api.h"

/* The "Scan Status" window and its text control, 0 while absent. */
extern HWND hWnd_MSG;
extern HWND hWnd_Message;

/* Where the texts go while there is no window: caption is 1 for the
 * window's caption, 0 for the text control. */
typedef void (*ProgressSink)(const char* text, int caption);

/* Sets the sink (null: the texts are dropped while there is no window). */
void SetProgressSink(ProgressSink sink);

/* Shows the text in hWnd_Message, or hands it to the sink. */
void ShowProgress(const char* text);

/* Sets the caption of hWnd_MSG, or hands the text to the sink. */
void ShowProgressCaption(const char* text);

/* Sets the arrow cursor while the "Scan Status" window is shown; a
 * window-less run has no cursor to set. */
void ShowArrowCursor(void);

#endif
