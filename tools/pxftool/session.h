/*
 * What the render and export commands share: the application's side of a
 * run (its string table, its resource list and ScanState, as the main
 * window sets them up) and the tool's stderr, where progress texts and
 * message boxes go.
 */
#ifndef PXFTOOL_SESSION_H
#define PXFTOOL_SESSION_H

/* Registers the application's module, creates its resource list and
 * allocates ScanState; message boxes are printed on stderr as
 * "caption: text" (the caption without its surrounding blanks) and answered
 * with their default button. Returns false after a message on stderr. */
bool start_app_session(const char* command);
/* Frees everything tracked. */
void end_app_session(void);

/* A progress text as the "Scan Status" window would show it: one line on
 * stderr, rewritten in place when stderr is a terminal. */
void show_progress_line(const char* text, int caption);
/* Ends a progress line left open on a terminal. */
void end_progress_line(void);

#endif
