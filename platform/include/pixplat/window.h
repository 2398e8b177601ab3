/*
 * Windows and messages: classes, overlapped, child and pop-up windows, the
 * message queue and its loop functions, painting, input, focus and
 * activation, capture and cursors, system colours and metrics.
 *
 * Painting follows the original model: windows have no backing store; an
 * uncovered or invalidated area gets WM_PAINT when the queue is empty, and
 * UpdateWindow paints at once. Messages keep their 16-bit packing:
 * WM_COMMAND carries the id in wParam and the control's handle in the low
 * word and the notification code in the high word of lParam; scroll
 * messages carry the code in wParam and the position in the low word of
 * lParam; lParam is pointer-wide, so WM_SETTEXT carries a native pointer.
 */
#ifndef PIXPLAT_WINDOW_H
#define PIXPLAT_WINDOW_H

#include "pixplat/gdi.h"
#include "pixplat/types.h"

PIX_EXTERN_C_BEGIN

typedef LRESULT (*WNDPROC)(HWND, UINT, WPARAM, LPARAM);

/* ---- Classes ------------------------------------------------------------ */
#define CS_VREDRAW 0x0001
#define CS_HREDRAW 0x0002
#define CS_DBLCLKS 0x0008
#define CS_BYTEALIGNCLIENT 0x1000
#define CS_BYTEALIGNWINDOW 0x2000

typedef struct WNDCLASS {
    UINT style;
    WNDPROC lpfnWndProc;
    int cbClsExtra;
    int cbWndExtra;
    HINSTANCE hInstance;
    HICON hIcon;
    HCURSOR hCursor;
    HBRUSH hbrBackground; /* a brush, or a system colour index + 1 */
    LPCSTR lpszMenuName;  /* a menu resource of hInstance, or null */
    LPCSTR lpszClassName;
} WNDCLASS;

/* Returns nonzero on success; a class name is registered once. */
PIXAPI BOOL RegisterClass(const WNDCLASS* wc);
PIXAPI BOOL GetClassInfo(HINSTANCE instance, LPCSTR class_name, WNDCLASS* out);
#define GCW_STYLE (-26)
/* Class word of the window's class (GCW_STYLE); returns the old value. */
PIXAPI WORD SetClassWord(HWND wnd, int index, WORD value);
PIXAPI WORD GetClassWord(HWND wnd, int index);

/* ---- Windows ------------------------------------------------------------ */
#define WS_OVERLAPPED 0x00000000UL
#define WS_POPUP 0x80000000UL
#define WS_CHILD 0x40000000UL
#define WS_MINIMIZE 0x20000000UL
#define WS_VISIBLE 0x10000000UL
#define WS_DISABLED 0x08000000UL
#define WS_CLIPSIBLINGS 0x04000000UL
#define WS_CLIPCHILDREN 0x02000000UL
#define WS_MAXIMIZE 0x01000000UL
#define WS_CAPTION 0x00C00000UL /* WS_BORDER | WS_DLGFRAME */
#define WS_BORDER 0x00800000UL
#define WS_DLGFRAME 0x00400000UL
#define WS_VSCROLL 0x00200000UL
#define WS_HSCROLL 0x00100000UL
#define WS_SYSMENU 0x00080000UL
#define WS_THICKFRAME 0x00040000UL
#define WS_GROUP 0x00020000UL
#define WS_TABSTOP 0x00010000UL
#define WS_MINIMIZEBOX 0x00020000UL
#define WS_MAXIMIZEBOX 0x00010000UL
#define WS_OVERLAPPEDWINDOW \
    (WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX)
#define WS_POPUPWINDOW (WS_POPUP | WS_BORDER | WS_SYSMENU)
#define WS_CHILDWINDOW WS_CHILD
#define CW_USEDEFAULT ((int16_t)0x8000)

/* menu_or_id: a menu handle for a top-level window, the child id for a
 * child. param reaches WM_CREATE through CREATESTRUCT.lpCreateParams. */
PIXAPI HWND CreateWindow(LPCSTR class_name, LPCSTR title, DWORD style, int x, int y, int width,
                         int height, HWND parent, HANDLE menu_or_id, HINSTANCE instance,
                         void* param);
PIXAPI BOOL DestroyWindow(HWND wnd);
PIXAPI BOOL IsWindow(HWND wnd);

typedef struct CREATESTRUCT {
    void* lpCreateParams;
    HINSTANCE hInstance;
    HANDLE hMenu;
    HWND hwndParent;
    int16_t cy, cx, y, x;
    DWORD style;
    LPCSTR lpszName;
    LPCSTR lpszClass;
} CREATESTRUCT;

#define SW_HIDE 0
#define SW_SHOWNORMAL 1
#define SW_NORMAL 1
#define SW_SHOWMINIMIZED 2
#define SW_SHOWMAXIMIZED 3
#define SW_MAXIMIZE 3
#define SW_SHOWNOACTIVATE 4
#define SW_SHOW 5
#define SW_MINIMIZE 6
#define SW_SHOWMINNOACTIVE 7
#define SW_SHOWNA 8
#define SW_RESTORE 9
/* Returns whether the window was visible before. */
PIXAPI BOOL ShowWindow(HWND wnd, int command);
PIXAPI BOOL IsWindowVisible(HWND wnd);
PIXAPI BOOL IsIconic(HWND wnd);
PIXAPI BOOL IsZoomed(HWND wnd);
PIXAPI BOOL MoveWindow(HWND wnd, int x, int y, int width, int height, BOOL repaint);
#define SWP_NOSIZE 0x0001
#define SWP_NOMOVE 0x0002
#define SWP_NOZORDER 0x0004
#define SWP_NOREDRAW 0x0008
#define SWP_NOACTIVATE 0x0010
#define SWP_SHOWWINDOW 0x0040
#define SWP_HIDEWINDOW 0x0080
#define HWND_TOP ((HWND)0)
PIXAPI BOOL SetWindowPos(HWND wnd, HWND insert_after, int x, int y, int width, int height,
                         UINT flags);
PIXAPI BOOL BringWindowToTop(HWND wnd);
/* Screen coordinates of the whole window; client coordinates of the client
 * area (left and top 0). */
PIXAPI void GetWindowRect(HWND wnd, RECT* rect);
PIXAPI void GetClientRect(HWND wnd, RECT* rect);
PIXAPI void ClientToScreen(HWND wnd, POINT* point);
PIXAPI void ScreenToClient(HWND wnd, POINT* point);

PIXAPI void SetWindowText(HWND wnd, LPCSTR text);
PIXAPI int GetWindowText(HWND wnd, LPSTR buf, int size);
PIXAPI int GetWindowTextLength(HWND wnd);

#define GWL_WNDPROC (-4)
#define GWL_STYLE (-16)
#define GWW_ID (-12)
#define GWW_HWNDPARENT (-8)
#define GWW_HINSTANCE (-6)
PIXAPI LONG GetWindowLong(HWND wnd, int index);
/* Returns the previous value. Changing GWL_STYLE redraws nothing by itself
 * (SetWindowPos or a repaint shows it). */
PIXAPI LONG SetWindowLong(HWND wnd, int index, LONG value);
PIXAPI WORD GetWindowWord(HWND wnd, int index);
/* The native window procedure (GetWindowLong holds only 32 bits). */
PIXAPI WNDPROC GetWindowProc(HWND wnd);
PIXAPI WNDPROC SetWindowProc(HWND wnd, WNDPROC proc);

PIXAPI HWND GetParent(HWND wnd);
PIXAPI HWND SetParent(HWND child, HWND parent);
PIXAPI int GetDlgCtrlID(HWND wnd);
PIXAPI HWND GetDlgItem(HWND parent, int id);
#define GW_HWNDFIRST 0
#define GW_HWNDLAST 1
#define GW_HWNDNEXT 2
#define GW_HWNDPREV 3
#define GW_OWNER 4
#define GW_CHILD 5
PIXAPI HWND GetWindow(HWND wnd, UINT relation);
PIXAPI HWND GetDesktopWindow(void);
/* A top-level window by class and/or title (null matches any). */
PIXAPI HWND FindWindow(LPCSTR class_name, LPCSTR title);
PIXAPI HWND WindowFromPoint(POINT screen_point);
PIXAPI HWND ChildWindowFromPoint(HWND parent, POINT client_point);
PIXAPI BOOL EnableWindow(HWND wnd, BOOL enable);
PIXAPI BOOL IsWindowEnabled(HWND wnd);
PIXAPI BOOL IsChild(HWND parent, HWND wnd);

/* ---- Messages ----------------------------------------------------------- */
#define WM_NULL 0x0000
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_MOVE 0x0003
#define WM_SIZE 0x0005
#define WM_ACTIVATE 0x0006
#define WM_SETFOCUS 0x0007
#define WM_KILLFOCUS 0x0008
#define WM_ENABLE 0x000A
#define WM_SETREDRAW 0x000B
#define WM_SETTEXT 0x000C
#define WM_GETTEXT 0x000D
#define WM_GETTEXTLENGTH 0x000E
#define WM_PAINT 0x000F
#define WM_CLOSE 0x0010
#define WM_QUIT 0x0012
#define WM_ERASEBKGND 0x0014
#define WM_SYSCOLORCHANGE 0x0015
#define WM_SHOWWINDOW 0x0018
#define WM_ACTIVATEAPP 0x001C
#define WM_SETCURSOR 0x0020
#define WM_MOUSEACTIVATE 0x0021
#define WM_GETMINMAXINFO 0x0024
#define WM_NEXTDLGCTL 0x0028
#define WM_NCCREATE 0x0081
#define WM_NCDESTROY 0x0082
#define WM_NCCALCSIZE 0x0083
#define WM_NCHITTEST 0x0084
#define WM_NCPAINT 0x0085
#define WM_NCACTIVATE 0x0086
#define WM_GETDLGCODE 0x0087
#define WM_NCMOUSEMOVE 0x00A0
#define WM_NCLBUTTONDOWN 0x00A1
#define WM_NCLBUTTONUP 0x00A2
#define WM_NCLBUTTONDBLCLK 0x00A3
#define WM_KEYDOWN 0x0100
#define WM_KEYUP 0x0101
#define WM_CHAR 0x0102
#define WM_SYSKEYDOWN 0x0104
#define WM_SYSKEYUP 0x0105
#define WM_SYSCHAR 0x0106
#define WM_INITDIALOG 0x0110
#define WM_COMMAND 0x0111
#define WM_SYSCOMMAND 0x0112
#define WM_TIMER 0x0113
#define WM_HSCROLL 0x0114
#define WM_VSCROLL 0x0115
#define WM_INITMENU 0x0116
#define WM_INITMENUPOPUP 0x0117
#define WM_MENUSELECT 0x011F
#define WM_ENTERIDLE 0x0121
#define WM_CTLCOLOR 0x0019
#define WM_MOUSEMOVE 0x0200
#define WM_LBUTTONDOWN 0x0201
#define WM_LBUTTONUP 0x0202
#define WM_LBUTTONDBLCLK 0x0203
#define WM_RBUTTONDOWN 0x0204
#define WM_RBUTTONUP 0x0205
#define WM_RBUTTONDBLCLK 0x0206
#define WM_USER 0x0400

/* WM_SIZE kinds */
#define SIZENORMAL 0
#define SIZEICONIC 1
#define SIZEFULLSCREEN 2
/* WM_ACTIVATE states */
#define WA_INACTIVE 0
#define WA_ACTIVE 1
#define WA_CLICKACTIVE 2
/* WM_SYSCOMMAND commands */
#define SC_SIZE 0xF000
#define SC_MOVE 0xF010
#define SC_MINIMIZE 0xF020
#define SC_MAXIMIZE 0xF030
#define SC_CLOSE 0xF060
#define SC_RESTORE 0xF120
/* Mouse message key state (wParam) */
#define MK_LBUTTON 0x0001
#define MK_RBUTTON 0x0002
#define MK_SHIFT 0x0004
#define MK_CONTROL 0x0008
/* WM_NCHITTEST results */
#define HTERROR (-2)
#define HTTRANSPARENT (-1)
#define HTNOWHERE 0
#define HTCLIENT 1
#define HTCAPTION 2
#define HTSYSMENU 3
#define HTMENU 5
#define HTHSCROLL 6
#define HTVSCROLL 7
#define HTREDUCE 8
#define HTZOOM 9
#define HTBORDER 18

typedef struct MSG {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
    POINT pt;
} MSG;

/* Returns FALSE for WM_QUIT. Waits (pumping the display backend, painting
 * invalid windows and running the scenario script when idle) until a
 * message arrives. */
PIXAPI BOOL GetMessage(MSG* msg, HWND wnd, UINT first, UINT last);
#define PM_NOREMOVE 0x0000
#define PM_REMOVE 0x0001
PIXAPI BOOL PeekMessage(MSG* msg, HWND wnd, UINT first, UINT last, UINT remove);
PIXAPI BOOL TranslateMessage(const MSG* msg);
PIXAPI LRESULT DispatchMessage(const MSG* msg);
PIXAPI BOOL PostMessage(HWND wnd, UINT message, WPARAM wparam, LPARAM lparam);
PIXAPI LRESULT SendMessage(HWND wnd, UINT message, WPARAM wparam, LPARAM lparam);
PIXAPI void PostQuitMessage(int code);
PIXAPI void WaitMessage(void);
PIXAPI LRESULT DefWindowProc(HWND wnd, UINT message, WPARAM wparam, LPARAM lparam);
PIXAPI LRESULT CallWindowProc(WNDPROC proc, HWND wnd, UINT message, WPARAM wparam, LPARAM lparam);
PIXAPI DWORD GetMessagePos(void);
PIXAPI LONG GetMessageTime(void);

/* ---- Painting ----------------------------------------------------------- */
typedef struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase;
    RECT rcPaint; /* the area to paint, client coordinates */
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[16];
} PAINTSTRUCT;
PIXAPI HDC BeginPaint(HWND wnd, PAINTSTRUCT* ps);
PIXAPI void EndPaint(HWND wnd, const PAINTSTRUCT* ps);
/* A context of the client area (clipped to what is visible of it). */
PIXAPI HDC GetDC(HWND wnd);
/* A context of the whole window, non-client area included. */
PIXAPI HDC GetWindowDC(HWND wnd);
PIXAPI int ReleaseDC(HWND wnd, HDC dc);
/* rect null: the whole client area. */
PIXAPI void InvalidateRect(HWND wnd, const RECT* rect, BOOL erase);
PIXAPI void ValidateRect(HWND wnd, const RECT* rect);
PIXAPI BOOL GetUpdateRect(HWND wnd, RECT* rect, BOOL erase);
PIXAPI void UpdateWindow(HWND wnd);
/* Moves the client area's pixels by dx, dy (rect null: all of it) and
 * invalidates the band uncovered. */
PIXAPI void ScrollWindow(HWND wnd, int dx, int dy, const RECT* rect, const RECT* clip);

/* ---- Window scroll bars (WS_HSCROLL, WS_VSCROLL) -------------------------- */
#define SB_HORZ 0
#define SB_VERT 1
#define SB_CTL 2
#define SB_LINEUP 0
#define SB_LINELEFT 0
#define SB_LINEDOWN 1
#define SB_LINERIGHT 1
#define SB_PAGEUP 2
#define SB_PAGELEFT 2
#define SB_PAGEDOWN 3
#define SB_PAGERIGHT 3
#define SB_THUMBPOSITION 4
#define SB_THUMBTRACK 5
#define SB_TOP 6
#define SB_LEFT 6
#define SB_BOTTOM 7
#define SB_RIGHT 7
#define SB_ENDSCROLL 8
PIXAPI int SetScrollPos(HWND wnd, int bar, int pos, BOOL redraw);
PIXAPI int GetScrollPos(HWND wnd, int bar);
PIXAPI void SetScrollRange(HWND wnd, int bar, int min, int max, BOOL redraw);
PIXAPI void GetScrollRange(HWND wnd, int bar, int* min, int* max);
PIXAPI void ShowScrollBar(HWND wnd, int bar, BOOL show);

/* ---- Focus, activation, capture ----------------------------------------- */
PIXAPI HWND SetFocus(HWND wnd);
PIXAPI HWND GetFocus(void);
PIXAPI HWND SetActiveWindow(HWND wnd);
PIXAPI HWND GetActiveWindow(void);
PIXAPI HWND SetCapture(HWND wnd);
PIXAPI void ReleaseCapture(void);
PIXAPI HWND GetCapture(void);

/* ---- Keyboard ----------------------------------------------------------- */
#define VK_LBUTTON 0x01
#define VK_RBUTTON 0x02
#define VK_BACK 0x08
#define VK_TAB 0x09
#define VK_RETURN 0x0D
#define VK_SHIFT 0x10
#define VK_CONTROL 0x11
#define VK_MENU 0x12
#define VK_ESCAPE 0x1B
#define VK_SPACE 0x20
#define VK_PRIOR 0x21
#define VK_NEXT 0x22
#define VK_END 0x23
#define VK_HOME 0x24
#define VK_LEFT 0x25
#define VK_UP 0x26
#define VK_RIGHT 0x27
#define VK_DOWN 0x28
#define VK_DELETE 0x2E
#define VK_F1 0x70
#define VK_F10 0x79
/* High bit set while the key is down. */
PIXAPI int GetKeyState(int vk);

/* ---- Cursors and icons -------------------------------------------------- */
#define IDC_ARROW "#32512"
#define IDC_IBEAM "#32513"
#define IDC_WAIT "#32514"
#define IDC_CROSS "#32515"
#define IDI_APPLICATION "#32512"
#define IDI_HAND "#32513"
#define IDI_QUESTION "#32514"
#define IDI_EXCLAMATION "#32515"
#define IDI_ASTERISK "#32516"
/* The data of a module's "CURSOR" and "ICON" resources: a picture drawn as
 * text, one string of width characters per row: ' ' transparent, 'X'
 * black, 'o' white, and in icons also 'r' red, 'g' green, 'b' blue, 'y'
 * yellow, 'c' cyan, 'm' magenta, '.' gray. hot_x, hot_y: a cursor's hot
 * spot. At most 64 x 64. */
typedef struct PixPicture {
    int16_t width, height;
    int16_t hot_x, hot_y;
    const char* const* rows;
} PixPicture;
#define PIX_PICTURE_MAX 64

/* instance 0: a system cursor (IDC_...); otherwise a "CURSOR" resource. */
PIXAPI HCURSOR LoadCursor(HINSTANCE instance, LPCSTR name);
PIXAPI HCURSOR SetCursor(HCURSOR cursor);
PIXAPI int ShowCursor(BOOL show);
PIXAPI BOOL SetCursorPos(int x, int y);
PIXAPI BOOL GetCursorPos(POINT* point);
/* rect null: no confinement. Screen coordinates. */
PIXAPI void ClipCursor(const RECT* rect);
PIXAPI HICON LoadIcon(HINSTANCE instance, LPCSTR name);
PIXAPI BOOL DrawIcon(HDC dc, int x, int y, HICON icon);

/* ---- System colours and metrics ----------------------------------------- */
#define COLOR_SCROLLBAR 0
#define COLOR_BACKGROUND 1
#define COLOR_ACTIVECAPTION 2
#define COLOR_INACTIVECAPTION 3
#define COLOR_MENU 4
#define COLOR_WINDOW 5
#define COLOR_WINDOWFRAME 6
#define COLOR_MENUTEXT 7
#define COLOR_WINDOWTEXT 8
#define COLOR_CAPTIONTEXT 9
#define COLOR_ACTIVEBORDER 10
#define COLOR_INACTIVEBORDER 11
#define COLOR_APPWORKSPACE 12
#define PIX_SYSCOLOR_COUNT 13
PIXAPI DWORD GetSysColor(int index);
/* Sets count elements and repaints the screen. */
PIXAPI void SetSysColors(int count, const int* elements, const DWORD* colours);

#define SM_CXSCREEN 0
#define SM_CYSCREEN 1
#define SM_CXVSCROLL 2
#define SM_CYHSCROLL 3
#define SM_CYCAPTION 4
#define SM_CXBORDER 5
#define SM_CYBORDER 6
#define SM_CXDLGFRAME 7
#define SM_CYDLGFRAME 8
#define SM_CYVTHUMB 9
#define SM_CXHTHUMB 10
#define SM_CXICON 11
#define SM_CYICON 12
#define SM_CXCURSOR 13
#define SM_CYCURSOR 14
#define SM_CYMENU 15
#define SM_CXFULLSCREEN 16
#define SM_CYFULLSCREEN 17
#define SM_CYKANJIWINDOW 18
#define SM_MOUSEPRESENT 19
#define SM_CYVSCROLL 20
#define SM_CXHSCROLL 21
#define SM_CXMIN 28
#define SM_CYMIN 29
#define SM_CXSIZE 30
#define SM_CYSIZE 31
#define SM_CXFRAME 32
#define SM_CYFRAME 33
PIXAPI int GetSystemMetrics(int index);

/* ---- Timers ------------------------------------------------------------- */
PIXAPI UINT SetTimer(HWND wnd, UINT id, UINT elapse_ms, void* reserved);
PIXAPI BOOL KillTimer(HWND wnd, UINT id);

PIX_EXTERN_C_END

#endif
