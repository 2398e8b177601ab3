/*
 * Basic types of the platform API.
 *
 * Handles are 16-bit values in 32..32767 (0 means none), so that they fit the
 * 16-bit fields of the shared records and stay clear of the error values
 * below 32 that module loading returns. Pointers are native.
 */
#ifndef PIXPLAT_TYPES_H
#define PIXPLAT_TYPES_H

#include <stddef.h>
#include <stdint.h>

#if defined(PIXPLAT_BUILD)
#define PIXAPI __attribute__((visibility("default")))
#else
#define PIXAPI
#endif

#ifdef __cplusplus
#define PIX_EXTERN_C_BEGIN extern "C" {
#define PIX_EXTERN_C_END }
#else
#define PIX_EXTERN_C_BEGIN
#define PIX_EXTERN_C_END
#endif

typedef int BOOL;
#define FALSE 0
#define TRUE 1

typedef uint8_t BYTE;
typedef uint16_t WORD;
typedef uint32_t DWORD;
typedef int32_t LONG;
typedef uint32_t UINT;

typedef char* LPSTR;
typedef const char* LPCSTR;
typedef void* LPVOID;
typedef const void* LPCVOID;

typedef uint16_t HANDLE;
typedef HANDLE HGLOBAL;
typedef HANDLE HLOCAL;
typedef HANDLE HWND;
typedef HANDLE HINSTANCE;
typedef HANDLE HMODULE;
typedef HANDLE HTASK;
typedef HANDLE HDC;
typedef HANDLE HGDIOBJ;
typedef HANDLE HBITMAP;
typedef HANDLE HBRUSH;
typedef HANDLE HPEN;
typedef HANDLE HMENU;
typedef HANDLE HICON;
typedef HANDLE HCURSOR;
typedef HANDLE HRSRC;

/* Message parameters keep their 16-bit packing; lParam is pointer-wide so
 * that a message can carry a native pointer (WM_SETTEXT). */
typedef uint16_t WPARAM;
typedef intptr_t LPARAM;
typedef intptr_t LRESULT;

/* A DOS file handle: a small non-negative number, HFILE_ERROR on failure. */
typedef int HFILE;
#define HFILE_ERROR (-1)

/* Any exported procedure; callers cast it to the type they expect. */
typedef void (*FARPROC)(void);

#define LOWORD(l) ((WORD)((uintptr_t)(l) & 0xFFFF))
#define HIWORD(l) ((WORD)(((uintptr_t)(l) >> 16) & 0xFFFF))
#define LOBYTE(w) ((BYTE)((w) & 0xFF))
#define HIBYTE(w) ((BYTE)(((w) >> 8) & 0xFF))
#define MAKELONG(lo, hi) ((LONG)(((DWORD)(WORD)(lo)) | (((DWORD)(WORD)(hi)) << 16)))

/* Room for a fully qualified DOS path of a host file. The original system
 * kept 128 characters; Linux paths need more. */
#define PIX_PATH_MAX 1024

#endif
