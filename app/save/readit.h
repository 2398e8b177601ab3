/*
 * The file-name text of the Open and Save As dialogs: splitting a typed
 * path into its directory and its name, forcing an extension, and the
 * checks a name passes before a file is opened or written under it.
 */
#ifndef PIXAPP_READIT_H
#define PIXAPP_READIT_H

#include <cstddef>

#include "pixplat/api.h"

/* Splits path after its last ':', '\' or '/': the name is what follows,
 * the directory everything up to and including that character ('/'
 * written as '\'). Without one the name is the whole path and the
 * directory empty. Returns 1, or 0 with both parts empty when a part does
 * not fit its buffer. */
int SeparateFile(HWND hDlg, char* dir, size_t dir_size, char* name, size_t name_size,
                 const char* path);

/* Replaces the extension of the last name of a path (everything from the
 * first '.' of that name on) by ext, unless that part holds '*' or '?'.
 * A name without a dot is left alone. Returns 1, or 0 with name unchanged
 * when the result does not fit size bytes. */
int ChangeDefExt(const char* ext, char* name, size_t size);

/* Appends ext to a name without a dot. Returns 1, or 0 with name
 * unchanged when the result does not fit size bytes. */
int AddExt(char* name, size_t size, const char* ext);

/* An empty src gives 0; one that holds '*' or '?' gives 0 after
 * "Wildcards not allowed."; otherwise src is copied to dest and the
 * result is 1. */
int CheckFileName(HWND hDlg, char* dest, size_t dest_size, const char* src);

/* The warning shown for a name that is not a DOS name of at most eight
 * characters, a dot and three more. */
extern const char NAME_TOO_LONG_TEXT[];

/* True when text holds '*' or '?'. */
bool has_wildcard(const char* text);

/* True for a DOS name: 1 to 8 characters, optionally a dot and 1 to 3
 * characters more, no second dot. */
bool is_dos_name(const char* name);

/* True when name, without regard to case, is the raw scan file's name
 * "image.pxf". */
bool is_raw_scan_name(const char* name);

/* ASCII comparison without regard to case. */
bool same_text(const char* a, const char* b);

#endif
