/*
 * The predefined control classes "BUTTON", "STATIC", "EDIT", "LISTBOX" and
 * "SCROLLBAR": their styles, messages and notifications. A control sends
 * its notifications to its parent as WM_COMMAND: wParam the control's id,
 * lParam the control's handle in the low word and the code in the high
 * word.
 */
#ifndef PIXPLAT_CONTROLS_H
#define PIXPLAT_CONTROLS_H

#include "pixplat/types.h"
#include "pixplat/window.h"

PIX_EXTERN_C_BEGIN

/* ---- BUTTON ------------------------------------------------------------- */
#define BS_PUSHBUTTON 0x00L
#define BS_DEFPUSHBUTTON 0x01L
#define BS_CHECKBOX 0x02L
#define BS_AUTOCHECKBOX 0x03L
#define BS_RADIOBUTTON 0x04L
#define BS_3STATE 0x05L
#define BS_AUTO3STATE 0x06L
#define BS_GROUPBOX 0x07L
#define BS_USERBUTTON 0x08L
#define BS_AUTORADIOBUTTON 0x09L
#define BS_LEFTTEXT 0x20L
#define BS_TYPEMASK 0x0FL

#define BM_GETCHECK (WM_USER + 0)
#define BM_SETCHECK (WM_USER + 1)
#define BM_GETSTATE (WM_USER + 2)
#define BM_SETSTATE (WM_USER + 3)
#define BM_SETSTYLE (WM_USER + 4)

#define BN_CLICKED 0
#define BN_DOUBLECLICKED 5

/* ---- STATIC ------------------------------------------------------------- */
#define SS_LEFT 0x00L
#define SS_CENTER 0x01L
#define SS_RIGHT 0x02L
#define SS_ICON 0x03L
#define SS_BLACKRECT 0x04L
#define SS_GRAYRECT 0x05L
#define SS_WHITERECT 0x06L
#define SS_BLACKFRAME 0x07L
#define SS_GRAYFRAME 0x08L
#define SS_WHITEFRAME 0x09L
#define SS_SIMPLE 0x0BL
#define SS_NOPREFIX 0x80L
#define SS_TYPEMASK 0x1FL

/* ---- EDIT (single line) -------------------------------------------------- */
#define ES_LEFT 0x0000L
#define ES_CENTER 0x0001L
#define ES_RIGHT 0x0002L
#define ES_UPPERCASE 0x0008L
#define ES_LOWERCASE 0x0010L
#define ES_PASSWORD 0x0020L
#define ES_AUTOHSCROLL 0x0080L
#define ES_NOHIDESEL 0x0100L

#define EM_GETSEL (WM_USER + 0)   /* start in the low word, end in the high word */
#define EM_SETSEL (WM_USER + 1)   /* lParam: start low word, end high word; end 32767: all */
#define EM_REPLACESEL (WM_USER + 18)
#define EM_LIMITTEXT (WM_USER + 21) /* wParam: most characters, 0 = no limit */
#define EM_GETMODIFY (WM_USER + 8)
#define EM_SETMODIFY (WM_USER + 9)

#define EN_SETFOCUS 0x0100
#define EN_KILLFOCUS 0x0200
#define EN_CHANGE 0x0300
#define EN_UPDATE 0x0400
#define EN_ERRSPACE 0x0500
#define EN_MAXTEXT 0x0501

/* ---- LISTBOX ------------------------------------------------------------ */
#define LBS_NOTIFY 0x0001L
#define LBS_SORT 0x0002L
#define LBS_NOREDRAW 0x0004L
#define LBS_MULTIPLESEL 0x0008L
#define LBS_STANDARD (LBS_NOTIFY | LBS_SORT | WS_VSCROLL | WS_BORDER)

#define LB_ADDSTRING (WM_USER + 1)
#define LB_INSERTSTRING (WM_USER + 2)
#define LB_DELETESTRING (WM_USER + 3)
#define LB_RESETCONTENT (WM_USER + 5)
#define LB_SETSEL (WM_USER + 6)
#define LB_SETCURSEL (WM_USER + 7)
#define LB_GETSEL (WM_USER + 8)
#define LB_GETCURSEL (WM_USER + 9)
#define LB_GETTEXT (WM_USER + 10)
#define LB_GETTEXTLEN (WM_USER + 11)
#define LB_GETCOUNT (WM_USER + 12)
#define LB_SELECTSTRING (WM_USER + 13)
#define LB_DIR (WM_USER + 14) /* wParam: DDL_ attributes, lParam: the pattern */
#define LB_GETTOPINDEX (WM_USER + 15)
#define LB_FINDSTRING (WM_USER + 16)
#define LB_SETTOPINDEX (WM_USER + 24)

#define LB_OKAY 0
#define LB_ERR (-1)
#define LB_ERRSPACE (-2)

#define LBN_ERRSPACE (-2)
#define LBN_SELCHANGE 1
#define LBN_DBLCLK 2

/* ---- SCROLLBAR control (SB_CTL) ---------------------------------------- */
#define SBS_HORZ 0x0000L
#define SBS_VERT 0x0001L

/* ---- Directory lists (list box from DosFindFirst) ------------------------ */
#define DDL_READWRITE 0x0000
#define DDL_READONLY 0x0001
#define DDL_HIDDEN 0x0002
#define DDL_SYSTEM 0x0004
#define DDL_DIRECTORY 0x0010 /* subdirectories as "[NAME]" */
#define DDL_ARCHIVE 0x0020
#define DDL_DRIVES 0x4000    /* drives as "[-c-]" */
#define DDL_EXCLUSIVE 0x8000 /* only the kinds asked for, no plain files */

/* Fills list box id_list of the dialog with the names that path_spec
 * matches (path_spec may name a directory: it becomes current and its last
 * part the pattern), and writes the current directory into static
 * id_static (0: none). path_spec is updated to the pattern alone. Returns
 * nonzero on success. */
PIXAPI int DlgDirList(HWND dlg, LPSTR path_spec, int id_list, int id_static, UINT attr);
/* Copies the selected entry into buf: a file name as it stands, a
 * directory "[NAME]" as "NAME\", a drive "[-c-]" as "C:". Returns nonzero
 * when the entry is a directory or a drive. */
PIXAPI BOOL DlgDirSelect(HWND dlg, LPSTR buf, int id_list);

PIX_EXTERN_C_END

#endif
