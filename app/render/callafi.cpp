/*
 * Far calls through the Adapter Interface's entry table.
 */
#include "render/callafi.h"

DWORD AFI_PTR = 0;

/* The table has one 4-byte far pointer (offset, then segment) for each
 * function; entry n lies 4 * n bytes past the table's start, within its
 * segment. */
int callafi(int16_t n, void* param_block) {
    if (AFI_PTR == 0 || n < 0 || param_block == nullptr)
        return -1;
    const WORD seg = HIWORD(AFI_PTR);
    const WORD off = static_cast<WORD>(LOWORD(AFI_PTR) + 4u * static_cast<WORD>(n));
    const DWORD entry = PixPeekDword(MK_FARADDR(seg, off));
    if (entry == 0)
        return -1;
    return PixCallFar(entry, param_block);
}
