/*
 * User services: message boxes, beeps and the hardware input switch. The
 * windowing layer adds windows, dialogs, controls and menus here.
 */
#ifndef PIXPLAT_USER_H
#define PIXPLAT_USER_H

#include "pixplat/types.h"

PIX_EXTERN_C_BEGIN

#define MB_OK 0x0000
#define MB_OKCANCEL 0x0001
#define MB_ABORTRETRYIGNORE 0x0002
#define MB_YESNOCANCEL 0x0003
#define MB_YESNO 0x0004
#define MB_RETRYCANCEL 0x0005
#define MB_TYPEMASK 0x000F
#define MB_ICONHAND 0x0010
#define MB_ICONSTOP MB_ICONHAND
#define MB_ICONQUESTION 0x0020
#define MB_ICONEXCLAMATION 0x0030
#define MB_ICONASTERISK 0x0040
#define MB_ICONINFORMATION MB_ICONASTERISK
#define MB_ICONMASK 0x00F0
#define MB_DEFBUTTON1 0x0000
#define MB_DEFBUTTON2 0x0100
#define MB_DEFBUTTON3 0x0200
#define MB_DEFMASK 0x0F00
#define MB_APPLMODAL 0x0000
#define MB_SYSTEMMODAL 0x1000
#define MB_TASKMODAL 0x2000
#define MB_MODEMASK 0x3000

#define IDOK 1
#define IDCANCEL 2
#define IDABORT 3
#define IDRETRY 4
#define IDIGNORE 5
#define IDYES 6
#define IDNO 7

/* Shows a message box and returns the button chosen (IDOK ...). */
PIXAPI int MessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT type);
PIXAPI void MessageBeep(UINT type);

/* Command-line tools: the sink is told the caption and text of every
 * message box when it is shown (pxftool prints them on stderr). null
 * removes it. */
typedef void (*PixMessageBoxSink)(LPCSTR caption, LPCSTR text);
PIXAPI void PixSetMessageBoxSink(PixMessageBoxSink sink);

/* While disabled, keyboard and mouse input is dropped. Returns the previous
 * state. */
PIXAPI BOOL EnableHardwareInput(BOOL enable);
PIXAPI BOOL IsHardwareInputEnabled(void);

PIX_EXTERN_C_END

#endif
