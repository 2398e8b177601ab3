/*
 * Looks for the 8514/A Adapter Interface.
 */
#include "render/vid_tst.h"

#include "render/callafi.h"

/* The interface hooks interrupt 7Fh: an empty vector means no adapter, and
 * the interrupt must not be raised then. With the vector set, function
 * 0105h returns the entry table's address in CX:DX with carry clear. */
int test_8514(void) {
    PIXREGS in{}, out{};
    in.ax = 0x357F; /* DOS: get interrupt vector 7Fh */
    int86(0x21, &in, &out);
    if (out.bx == 0 && out.dx == 0)
        return -1;

    in = PIXREGS{};
    out = PIXREGS{};
    in.ax = 0x0105;
    int86(0x7F, &in, &out);
    if (out.cflag != 0 || (out.cx == 0 && out.dx == 0))
        return -1;
    AFI_PTR = MK_FARADDR(out.cx, out.dx);
    return 0;
}
