/*
 * Running the scanning program SERSCAN for a prescan or a scan: its command
 * tail, its start, its window on the screen and the wait for its end, all
 * inside the invisible dialog "DOFASTCOLOR".
 */
#ifndef FSCANR_WSPAWN_H
#define FSCANR_WSPAWN_H

#include <cstdint>

#include "pixplat/api.h"

/* The program to start. */
#define SPAWN_NAME_SIZE 40
extern char szSpawnAppName[SPAWN_NAME_SIZE];

/* The command tail: a count byte, then the text and a terminator. The text
 * is 13 numbers, each after one blank; a 16-bit number takes at most six
 * characters ("-32768"). */
#define COMMAND_TAIL_NUMBERS 13
#define COMMAND_TAIL_MAX (COMMAND_TAIL_NUMBERS * 7)
extern char szCommandLine[1 + COMMAND_TAIL_MAX + 1];

/* Threshold and positive flag taken from ScanState for the command tail,
 * and the dither flag a gray scan sets for it. */
extern int16_t thr;
extern int16_t pos;
extern int16_t dithr;

/* Screen rectangle of the program's window while it runs. */
extern RECT frect;

/* Title of the program's window. */
#define SPAWN_WINDOW_TITLE "VidoDude"

/* Writes the command tail for the current scan into szCommandLine:
 * left, width, top, height, mode, resolution index, gamma, levels, dither,
 * speed, port, positive, threshold. Returns the length of the text. */
int BuildCommandTail(void);

/* The procedure of "DOFASTCOLOR": starts the program when the dialog
 * opens and ends the dialog with 1 when the program has ended, or with 0
 * when it could not be started (or ScanState could not be locked, after
 * string 10). The keyboard and mouse stay disabled while it runs, except
 * for the program's own window. */
BOOL FastColorDialog(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam);

/* Runs the program through "DOFASTCOLOR", owned by the main window.
 * Returns 1 when it ran to its end, else 0; the keyboard and mouse are
 * enabled again either way. */
int RunScanProgram(void);

#endif
