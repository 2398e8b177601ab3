/*
 * Dialogs: templates in dialog units from a module's resources, modal
 * dialogs with their own (nestable) loops, modeless dialogs routed through
 * IsDialogMessage, and the dialog-item functions.
 *
 * A dialog template is a module resource of type "DIALOG" whose data is a
 * PixDlgTemplate. Dialog units are converted with the system font's base
 * units: x * average character width / 4, y * character height / 8.
 */
#ifndef PIXPLAT_DIALOG_H
#define PIXPLAT_DIALOG_H

#include "pixplat/types.h"
#include "pixplat/window.h"

PIX_EXTERN_C_BEGIN

/* A dialog procedure returns nonzero when it handled the message (for
 * WM_INITDIALOG: nonzero to let the dialog give the focus to its first tab
 * stop). */
typedef BOOL (*DLGPROC)(HWND, UINT, WPARAM, LPARAM);

#define DS_ABSALIGN 0x01L
#define DS_SYSMODAL 0x02L
#define DS_LOCALEDIT 0x20L
#define DS_MODALFRAME 0x80L
#define DS_NOIDLEMSG 0x100L

typedef struct PixDlgItem {
    const char* class_name; /* "BUTTON", "EDIT", "STATIC", "LISTBOX", "SCROLLBAR" or a registered class */
    const char* text;       /* null: none */
    WORD id;
    DWORD style;            /* WS_CHILD and WS_VISIBLE are implied unless the item says otherwise */
    int16_t x, y, cx, cy;   /* dialog units */
} PixDlgItem;

typedef struct PixDlgTemplate {
    DWORD style;
    int16_t x, y, cx, cy;   /* dialog units, relative to the owner's client area */
    const char* caption;    /* null: none */
    const PixDlgItem* items;
    UINT item_count;
} PixDlgTemplate;

#define DM_GETDEFID (WM_USER + 0)
#define DM_SETDEFID (WM_USER + 1)
#define DC_HASDEFID 0x534B

/* WM_GETDLGCODE results */
#define DLGC_WANTARROWS 0x0001
#define DLGC_WANTTAB 0x0002
#define DLGC_WANTALLKEYS 0x0004
#define DLGC_HASSETSEL 0x0008
#define DLGC_DEFPUSHBUTTON 0x0010
#define DLGC_UNDEFPUSHBUTTON 0x0020
#define DLGC_RADIOBUTTON 0x0040
#define DLGC_WANTCHARS 0x0080
#define DLGC_STATIC 0x0100
#define DLGC_BUTTON 0x2000

/* template: the name of a "DIALOG" resource of instance. Returns the
 * dialog window, 0 on failure. */
PIXAPI HWND CreateDialog(HINSTANCE instance, LPCSTR template_name, HWND owner, DLGPROC proc);
PIXAPI HWND CreateDialogParam(HINSTANCE instance, LPCSTR template_name, HWND owner, DLGPROC proc,
                              LPARAM init_param);
/* Runs the dialog modally (the owner disabled, a loop of its own) until
 * EndDialog; returns the value given to EndDialog, or -1 when the dialog
 * cannot be made. */
PIXAPI int DialogBox(HINSTANCE instance, LPCSTR template_name, HWND owner, DLGPROC proc);
PIXAPI int DialogBoxParam(HINSTANCE instance, LPCSTR template_name, HWND owner, DLGPROC proc,
                          LPARAM init_param);
PIXAPI void EndDialog(HWND dlg, int result);
/* Handles the keyboard of a modeless dialog (Tab and Shift+Tab between tab
 * stops, arrows within a group, Enter for the default push button, Esc for
 * IDCANCEL, Alt+letter for mnemonics); returns nonzero when the message
 * was the dialog's. */
PIXAPI BOOL IsDialogMessage(HWND dlg, MSG* msg);
PIXAPI LRESULT DefDlgProc(HWND dlg, UINT message, WPARAM wparam, LPARAM lparam);

PIXAPI void SetDlgItemText(HWND dlg, int id, LPCSTR text);
PIXAPI int GetDlgItemText(HWND dlg, int id, LPSTR buf, int size);
PIXAPI void SetDlgItemInt(HWND dlg, int id, UINT value, BOOL is_signed);
PIXAPI UINT GetDlgItemInt(HWND dlg, int id, BOOL* translated, BOOL is_signed);
PIXAPI void CheckDlgButton(HWND dlg, int id, UINT check);
PIXAPI UINT IsDlgButtonChecked(HWND dlg, int id);
PIXAPI void CheckRadioButton(HWND dlg, int first_id, int last_id, int check_id);
PIXAPI LRESULT SendDlgItemMessage(HWND dlg, int id, UINT message, WPARAM wparam, LPARAM lparam);
PIXAPI HWND GetNextDlgTabItem(HWND dlg, HWND ctl, BOOL previous);
PIXAPI HWND GetNextDlgGroupItem(HWND dlg, HWND ctl, BOOL previous);
/* Dialog units to pixels. */
PIXAPI void MapDialogRect(HWND dlg, RECT* rect);
/* Width in the low word, height in the high word. */
PIXAPI DWORD GetDialogBaseUnits(void);

PIX_EXTERN_C_END

#endif
