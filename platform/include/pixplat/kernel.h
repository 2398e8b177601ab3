/*
 * Kernel services: global and local memory, DOS files and paths, the
 * WIN.INI profile, the tick count, modules with their resources, and
 * starting programs.
 */
#ifndef PIXPLAT_KERNEL_H
#define PIXPLAT_KERNEL_H

#include "pixplat/types.h"

PIX_EXTERN_C_BEGIN

/* ---- Global memory ----------------------------------------------------
 * Movable blocks with lock counts. A pointer from GlobalLock is valid only
 * while the block stays locked. The free-space figures are taken from a
 * budget (64 MiB, or PIXORA_GLOBAL_BUDGET bytes).
 */
#define GMEM_FIXED 0x0000
#define GMEM_MOVEABLE 0x0002
#define GMEM_NOCOMPACT 0x0010
#define GMEM_NODISCARD 0x0020
#define GMEM_ZEROINIT 0x0040
#define GMEM_MODIFY 0x0080
#define GMEM_DISCARDABLE 0x0100
#define GMEM_DDESHARE 0x2000
#define GHND (GMEM_MOVEABLE | GMEM_ZEROINIT)
#define GPTR (GMEM_FIXED | GMEM_ZEROINIT)
#define GMEM_LOCKCOUNT 0x00FF /* GlobalFlags: the lock count */

PIXAPI HGLOBAL GlobalAlloc(UINT flags, DWORD bytes);
/* New size (flags without GMEM_MODIFY); the block keeps its handle.
 * Returns the handle, or 0 when the block cannot grow (it is unchanged). */
PIXAPI HGLOBAL GlobalReAlloc(HGLOBAL mem, DWORD bytes, UINT flags);
/* Returns 0 on success, the handle when it is not a global block. */
PIXAPI HGLOBAL GlobalFree(HGLOBAL mem);
/* Returns null when the handle is not a global block or a lock fault is
 * injected. */
PIXAPI void* GlobalLock(HGLOBAL mem);
/* Returns nonzero while the block is still locked afterwards. */
PIXAPI BOOL GlobalUnlock(HGLOBAL mem);
PIXAPI DWORD GlobalSize(HGLOBAL mem);
/* Lock count in the low byte (GMEM_LOCKCOUNT). */
PIXAPI UINT GlobalFlags(HGLOBAL mem);
/* Returns the largest free block of the budget, in bytes. */
PIXAPI DWORD GlobalCompact(DWORD min_free);
/* Free bytes of the budget. */
PIXAPI DWORD GetFreeSpace(UINT flags);

/* ---- Local memory: the same model with a smaller budget (64 KiB, or
 * PIXORA_LOCAL_BUDGET bytes). */
#define LMEM_FIXED 0x0000
#define LMEM_MOVEABLE 0x0002
#define LMEM_NOCOMPACT 0x0010
#define LMEM_ZEROINIT 0x0040
#define LHND (LMEM_MOVEABLE | LMEM_ZEROINIT)
#define LPTR (LMEM_FIXED | LMEM_ZEROINIT)

PIXAPI HLOCAL LocalAlloc(UINT flags, UINT bytes);
PIXAPI HLOCAL LocalFree(HLOCAL mem);
PIXAPI void* LocalLock(HLOCAL mem);
PIXAPI BOOL LocalUnlock(HLOCAL mem);
PIXAPI UINT LocalSize(HLOCAL mem);
PIXAPI UINT LocalCompact(UINT min_free);

/* ---- DOS files ---------------------------------------------------------
 * DOS paths: an optional drive letter (only C:, the host's root), '\' or
 * '/' separators. Names match host names without regard to case; where
 * several match, the exact spelling wins. DOS handles are the lowest free
 * slots of the platform's handle table, so closing a handle and opening a
 * file gives back the same number.
 */
#define OF_READ 0x0000
#define OF_WRITE 0x0001
#define OF_READWRITE 0x0002
#define OF_SHARE_COMPAT 0x0000
#define OF_SHARE_EXCLUSIVE 0x0010
#define OF_SHARE_DENY_WRITE 0x0020
#define OF_SHARE_DENY_READ 0x0030
#define OF_SHARE_DENY_NONE 0x0040
#define OF_PARSE 0x0100
#define OF_DELETE 0x0200
#define OF_VERIFY 0x0400
#define OF_CANCEL 0x0800
#define OF_CREATE 0x1000
#define OF_PROMPT 0x2000
#define OF_EXIST 0x4000
#define OF_REOPEN 0x8000

typedef struct OFSTRUCT {
    BYTE cBytes;     /* size of this record */
    BYTE fFixedDisk; /* nonzero: the file is on a fixed disk */
    WORD nErrCode;   /* DOS error code when the call failed */
    BYTE reserved[4];
    char szPathName[PIX_PATH_MAX]; /* fully qualified DOS path */
} OFSTRUCT;

/* DOS error codes reported in nErrCode and by DosLastError. */
#define DOSERR_FILE_NOT_FOUND 2
#define DOSERR_PATH_NOT_FOUND 3
#define DOSERR_TOO_MANY_OPEN 4
#define DOSERR_ACCESS_DENIED 5
#define DOSERR_INVALID_HANDLE 6
#define DOSERR_INVALID_DRIVE 15
#define DOSERR_NO_MORE_FILES 18

/* Returns the handle (OF_EXIST, OF_DELETE and OF_PARSE: a nonzero value
 * and no open file), or HFILE_ERROR with nErrCode set. */
PIXAPI HFILE OpenFile(LPCSTR name, OFSTRUCT* of, UINT style);

#define READ 0
#define WRITE 1
#define READ_WRITE 2
PIXAPI HFILE _lopen(LPCSTR path, int mode);
/* Creates the file for reading and writing, or truncates the existing file
 * whose name matches without regard to case. attr: 0 normal, 1 read-only,
 * 2 hidden, 4 system. */
PIXAPI HFILE _lcreat(LPCSTR path, int attr);
/* Byte counts read or written, or (UINT)HFILE_ERROR. */
PIXAPI UINT _lread(HFILE fh, void* buf, UINT count);
PIXAPI UINT _lwrite(HFILE fh, const void* buf, UINT count);
/* origin: 0 start, 1 current, 2 end. Returns the new position or -1. */
PIXAPI LONG _llseek(HFILE fh, LONG offset, int origin);
/* Returns 0, or HFILE_ERROR for a handle that is not open. */
PIXAPI HFILE _lclose(HFILE fh);

/* ---- DOS services ---------------------------------------------------- */
/* Drives are numbered 0 = A:, 1 = B:, 2 = C:. Only C: exists. */
PIXAPI int DosGetDrive(void);
/* Returns 0, or -1 for a drive that does not exist. */
PIXAPI int DosSetDrive(int drive);
/* Current directory of a drive (0 = current drive, 3 = C:) without drive
 * and leading backslash, as DOS gives it ("WORK\MAIN"). Returns 0, or -1
 * (no such drive, buffer too small). */
PIXAPI int DosGetCurDir(int drive, LPSTR buf, UINT size);
/* Makes the directory current; it may name a drive. Returns 0 or -1. */
PIXAPI int DosChDir(LPCSTR path);
PIXAPI int DosMkDir(LPCSTR path);
/* Returns 0, or -1 with DosLastError set. */
PIXAPI int DosDelete(LPCSTR path);
/* Gives the file "from" the name "to" (possibly in another directory). A
 * file that "to" already names (matched without regard to case) is
 * replaced in the same step, so that name always names either the old file
 * or the new one. Returns 0, or -1 with DosLastError set. */
PIXAPI int DosRename(LPCSTR from, LPCSTR to);
/* Flushes the file to disk. Returns 0 or -1. */
PIXAPI int DosCommit(HFILE fh);
PIXAPI int DosLastError(void);

/* Free space as DOS reports it: at most 65535 clusters of 64 sectors of
 * 512 bytes (2,147,450,880 bytes), so 32-bit arithmetic cannot wrap. */
typedef struct DOSDISKFREE {
    WORD total_clusters;
    WORD avail_clusters;
    WORD sectors_per_cluster;
    WORD bytes_per_sector;
} DOSDISKFREE;
/* drive: 0 = current, 3 = C:. Returns 0, or -1 for a drive that does not
 * exist. */
PIXAPI int DosGetDiskFree(int drive, DOSDISKFREE* out);

/* Directory search, 8.3 names only, in capitals. */
#define DOSATTR_READONLY 0x01
#define DOSATTR_HIDDEN 0x02
#define DOSATTR_SYSTEM 0x04
#define DOSATTR_VOLUME 0x08
#define DOSATTR_DIRECTORY 0x10
#define DOSATTR_ARCHIVE 0x20

typedef struct DOSFINDDATA {
    BYTE reserved[21]; /* search state */
    BYTE attrib;
    WORD wr_time;
    WORD wr_date;
    DWORD size;
    char name[13]; /* 8.3 name in capitals, NUL-terminated */
} DOSFINDDATA;
/* pattern: a DOS path whose last part may hold '*' and '?'. attrib: the
 * hidden, system and directory entries to include besides normal files.
 * Returns 0 and fills the record, or -1 when nothing matches. */
PIXAPI int DosFindFirst(LPCSTR pattern, UINT attrib, DOSFINDDATA* out);
PIXAPI int DosFindNext(DOSFINDDATA* data);
/* Ends a search early (a search that ran to its end needs no call). */
PIXAPI void DosFindClose(DOSFINDDATA* data);

/* Translates a DOS path into the host path of an existing file or
 * directory, or, with for_create, of the file that creating it would make.
 * Returns the length, or -1. For the platform's own use and for tests. */
PIXAPI int DosPathToHost(LPCSTR dos_path, BOOL for_create, LPSTR out, UINT size);

/* ---- Profile (WIN.INI) -----------------------------------------------
 * WIN.INI is the file named by PIXORA_WININI, else
 * $XDG_CONFIG_HOME/pixora/WIN.INI, else ~/.config/pixora/WIN.INI. Sections
 * and keys match without regard to case; writes keep the rest of the file
 * and replace it atomically.
 */
/* Copies at most size - 1 characters and a terminator; returns the length
 * copied. */
PIXAPI int GetProfileString(LPCSTR section, LPCSTR key, LPCSTR def, LPSTR buf, int size);
/* The value's leading decimal number; a missing key gives def, a value
 * without digits 0. */
PIXAPI UINT GetProfileInt(LPCSTR section, LPCSTR key, int def);
/* value null removes the key. Returns TRUE when the file was written. */
PIXAPI BOOL WriteProfileString(LPCSTR section, LPCSTR key, LPCSTR value);

/* ---- Time --------------------------------------------------------------
 * Milliseconds since the platform started; PIXORA_TIME_SCALE=N makes the
 * count run N times faster. */
PIXAPI DWORD GetCurrentTime(void);
PIXAPI DWORD GetTickCount(void);

/* ---- Modules and resources ------------------------------------------- */

/* One exported procedure of a module. */
typedef struct PixExport {
    const char* name;
    FARPROC proc;
} PixExport;

/* One string of a module's string table. */
typedef struct PixStringRes {
    WORD id;
    const char* text;
} PixStringRes;

/* One resource other than a string: dialog templates, menus, icons,
 * cursors, bitmaps and custom types such as "RULE". name is the resource's
 * name, or "#n" for a numbered one. data points to the resource in the form
 * that its type defines. */
typedef struct PixResource {
    const char* type;
    const char* name;
    const void* data;
    DWORD size;
} PixResource;

/* What a module publishes: its name, its exports and its resources. A
 * driver makes it known through its one visible symbol,
 * `const PixModuleInfo* pix_module_info(void)`. */
typedef struct PixModuleInfo {
    const char* module_name;
    const PixExport* exports;
    UINT export_count;
    const PixStringRes* strings;
    UINT string_count;
    const PixResource* resources;
    UINT resource_count;
} PixModuleInfo;

#define PIX_MODULE_INFO_SYMBOL "pix_module_info"
#ifdef __cplusplus
#define PIX_MODULE_EXPORT extern "C" __attribute__((visibility("default")))
#else
#define PIX_MODULE_EXPORT __attribute__((visibility("default")))
#endif
typedef const PixModuleInfo* (*PixModuleInfoProc)(void);

/* Registers the running executable; returns its instance handle. Called
 * once by the program's entry before WINMAIN. */
PIXAPI HINSTANCE PixRegisterExecutable(const PixModuleInfo* info);

/* Looks for the file as named, then in the directory of the running
 * executable, the directories of PIXORA_LIBPATH (':'-separated) and the
 * build tree's driver folder. A module already loaded is counted again and
 * keeps its handle. Returns the module handle, or a value below 32:
 * 2 file not found, 11 not a module. */
PIXAPI HINSTANCE LoadLibrary(LPCSTR name);
PIXAPI void FreeLibrary(HINSTANCE module);
/* Matches names without regard to case. Returns null when absent. */
PIXAPI FARPROC GetProcAddress(HINSTANCE module, LPCSTR name);
PIXAPI HMODULE GetModuleHandle(LPCSTR module_name);
/* Copies at most size - 1 characters and a terminator; returns the length,
 * or 0 when the module has no such string. */
PIXAPI int LoadString(HINSTANCE module, UINT id, LPSTR buf, int size);
/* Finds a resource by type and name (a numbered one as "#n"), both without
 * regard to case. Returns the resource, or null. */
PIXAPI const PixResource* PixFindResource(HINSTANCE module, LPCSTR type, LPCSTR name);

/* ---- Starting programs -----------------------------------------------
 * A program is found as a library is (its ".exe" suffix dropped), except
 * that a name without a directory is never taken from the current
 * directory and the directories of PIXORA_LIBPATH come before the
 * executable's. It is started in the current directory with the command
 * tail split at blanks into its arguments (never through a shell); its
 * console output goes to the transcript.
 */
/* Returns the task handle, or 0 when the program cannot be found or
 * started. */
PIXAPI HTASK StartProgram(LPCSTR name, LPCSTR tail);
/* Waits at most timeout_ms (0xFFFFFFFF: no limit). Returns 1 when the
 * program has ended (its exit status in *status when status is not null;
 * the task handle is released), 0 when it still runs, -1 for a bad
 * handle. */
PIXAPI int WaitProgram(HTASK task, DWORD timeout_ms, int* status);
/* Sends the interrupt signal (Ctrl+C) to a running program. */
PIXAPI void InterruptProgram(HTASK task);
/* When the program has ended (at once when it already has), posts message
 * to wnd with the task handle in wParam and the exit status in lParam.
 * wnd 0 cancels. FALSE for a bad handle. While the application has windows,
 * a started program's output shows in a console window of its own, which
 * goes when the program ends; closing it or Ctrl+C in it interrupts the
 * program, even while hardware input is disabled. */
PIXAPI BOOL SetProgramNotify(HTASK task, HWND wnd, UINT message);

PIX_EXTERN_C_END

#endif
