/*
 * Hooks for tests and scripted runs: fault injection, the memory debug
 * mode, message-box answers and the transcript. Each also has an
 * environment variable for runs of a whole program:
 *   PIXORA_FAIL_GLOBAL_ALLOC=N, PIXORA_FAIL_GLOBAL_LOCK=N,
 *   PIXORA_FAIL_LOCAL_ALLOC=N, PIXORA_FAIL_LOCAL_LOCK=N  (the Nth call fails)
 *   PIXORA_MOVE_ON_LOCK=1                                 (move unlocked blocks)
 *   PIXORA_TRANSCRIPT=file                                (transcript file)
 *   PIXORA_DISK_FREE=bytes                                (free disk space)
 */
#ifndef PIXPLAT_TESTING_H
#define PIXPLAT_TESTING_H

#include <string>
#include <vector>

#include "pixplat/types.h"

/* The nth call from now on fails (1 = the next one); 0 switches it off.
 * Each fault fires once. */
PIXAPI void PixTest_FailGlobalAlloc(unsigned nth);
PIXAPI void PixTest_FailGlobalLock(unsigned nth);
PIXAPI void PixTest_FailLocalAlloc(unsigned nth);
PIXAPI void PixTest_FailLocalLock(unsigned nth);

/* Every movable block that is locked while its lock count is 0 gets new
 * storage (its contents copied), so a pointer kept past an unlock is
 * caught by AddressSanitizer. */
PIXAPI void PixTest_SetMoveOnLock(bool on);

PIXAPI void PixTest_SetGlobalBudget(DWORD bytes);
PIXAPI unsigned PixTest_GlobalBlockCount(void);
PIXAPI unsigned PixTest_LocalBlockCount(void);
/* Directory searches whose state the platform still keeps. */
PIXAPI unsigned PixTest_DosSearchCount(void);

/* DosGetDiskFree reports these byte counts (before its DOS cap) instead of
 * the host file system's; both 0 goes back to the host's figures. */
PIXAPI void PixTest_SetDiskSpace(uint64_t total_bytes, uint64_t free_bytes);

/* Message boxes answer with the queued answers in order, then with their
 * default button. */
PIXAPI void PixTest_QueueMessageBoxAnswer(int answer);
PIXAPI void PixTest_ClearMessageBoxAnswers(void);

/* Transcript lines since the last clear, kept in memory whether or not a
 * transcript file is written. */
PIXAPI std::vector<std::string> PixTest_Transcript(void);
PIXAPI void PixTest_ClearTranscript(void);

/* Writes the screen as the user sees it (the framebuffer through the DAC,
 * without the cursor) as an RGB PNG at a host path. Returns false, leaving
 * no file, when it cannot be written. */
PIXAPI bool PixTest_Screenshot(const char* png_path);

/* A screen context as the window manager makes one for a window: its
 * (0, 0) at origin_x, origin_y and drawing only inside the clip rectangle
 * (screen pixels, right and bottom exclusive). Released with
 * PixTest_DestroyScreenDC. */
PIXAPI HDC PixTest_CreateScreenDC(int origin_x, int origin_y, int clip_left, int clip_top,
                                  int clip_right, int clip_bottom);
PIXAPI void PixTest_DestroyScreenDC(HDC dc);

#endif
