/*
 * The mode parameters dialogs (colour, gray, optimised gray, black and
 * white) share one behaviour: a number in the edit field with its scroll
 * bar, perhaps one check box, the values read from the setup dialog's copy
 * of ScanState on opening and stored into it on OK. Each dialog gives what
 * differs.
 */
#ifndef SCANR_PARAMDLG_H
#define SCANR_PARAMDLG_H

#include <cstdint>

#include "pixora/scanrec.h"
#include "pixplat/api.h"

typedef struct ParamDialog {
    int16_t* value;                         /* the number being edited */
    int min, max;                           /* its range */
    char* text;                             /* the number last shown (DLG_TEXT_SIZE bytes) */
    int check_id;                           /* the check box, 0 when there is none */
    int16_t* flag;                          /* the check box's variable */
    void (*load)(const ScanStateRec* copy); /* opening: value and flag */
    void (*store)(ScanStateRec* copy);      /* OK */
} ParamDialog;

/* The dialog procedure of a mode parameters dialog described by d. */
BOOL ParamDialogProc(const ParamDialog* d, HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam);

#endif
