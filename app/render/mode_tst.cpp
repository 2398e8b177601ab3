/*
 * The VGA's 256-colour test.
 */
#include "render/mode_tst.h"

#include "pixplat/api.h"

#define GC_INDEX 0x3CE
#define GC_DATA 0x3CF
#define GC_MODE 5        /* graphics mode register */
#define GC_MODE_256 0x40 /* 256-colour shift mode */

int TEST_256COLOR(void) {
    outp(GC_INDEX, GC_MODE);
    return (inp(GC_DATA) & GC_MODE_256) != 0 ? 1 : 0;
}
