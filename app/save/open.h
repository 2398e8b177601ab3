/*
 * The Open and Save As dialogs ("OPEN", "SAVEAS") and the text buffers
 * they share with the main window.
 */
#ifndef PIXAPP_OPEN_H
#define PIXAPP_OPEN_H

#include <cstdint>

#include "pixplat/api.h"

/* The dialogs' controls. */
#define IDC_FILE_TEXT 400   /* "File:" */
#define IDC_FILE_NAME 401   /* the name field */
#define IDC_DIR_TEXT 402    /* "Directory:" */
#define IDC_DIR_SHOWN 403   /* the directory listed */
#define IDC_FILE_LIST 404   /* drives, subdirectories and files */
#define IDC_FORMAT_LIST 405 /* Save As: the formats */
#define IDC_IMAGE_FILE 108  /* Save As: "Image File:" */
#define IDC_DIRECTORY 109   /* Save As: "Directory:" */
#define IDC_RULE 134        /* Save As: the rule across the dialog */
#define IDC_FORMATS_TEXT 135
#define IDC_FILES_TEXT 136

/* A listing shows the drives, the subdirectories and the files with the
 * archive attribute that match its pattern, nothing else. */
#define DIR_LIST_ATTR (DDL_EXCLUSIVE | DDL_DRIVES | DDL_DIRECTORY | DDL_ARCHIVE)

#define SPEC_SIZE 14      /* "*.PXF" and the like */
#define DEF_EXT_SIZE 6    /* ".PXF" */
#define NEW_EXT_SIZE 5    /* ".PXF", ".TIF", ".EPS", ".PCX", ".TGA" */
#define FILE_SPEC_SIZE 14 /* an 8.3 name, or a pattern of that size */

extern char DefSpec[SPEC_SIZE];       /* the Open listing's pattern, "*.PXF" */
extern char NewSpec[SPEC_SIZE];       /* the listing pattern of the chosen save format */
extern char DefExt[DEF_EXT_SIZE];     /* ".PXF" */
extern char NewExt[NEW_EXT_SIZE];     /* the extension of the chosen save format */
extern char DefPath[PIX_PATH_MAX];    /* a directory ending in '\', at times with a pattern */
extern char FileSpec[FILE_SPEC_SIZE]; /* the name part of a path; "SCAN.PXF" at start-up */
extern char TempName[PIX_PATH_MAX];   /* the Save As name field as typed */
extern HFILE hFile;                   /* the file the Open dialog opened, or 0 */
extern int16_t FileType;              /* the save format code 0..16 */
extern OFSTRUCT OfStruct;             /* the record of the dialogs' last OpenFile */

/* "OPEN": ends with the handle of the chosen image, open for reading and
 * writing, with its full path in OpenName; or with 0 when cancelled or
 * when the file cannot be opened. */
BOOL OpenDlg(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
/* "SAVEAS": writes the image shown (OpenName) in the chosen format; ends
 * with 1 after a save, 2 on Cancel. A failed save keeps the dialog. */
BOOL SaveAsDlg(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);

/* Lists DefPath followed by FileSpec (entering its directory) and puts
 * FileSpec into the name field. */
void UpdateListBox(HWND hDlg);

#endif
