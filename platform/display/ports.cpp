// Port I/O of the application's display code.
#include "display/adapter.h"
#include "pixplat/display.h"

PIXAPI BYTE inp(WORD port) {
    return pix::adapter().in(port);
}

PIXAPI void outp(WORD port, BYTE value) {
    pix::adapter().out(port, value);
}

// A word access is two byte accesses, the low byte at the port itself.
PIXAPI WORD inpw(WORD port) {
    BYTE lo = inp(port);
    BYTE hi = inp(static_cast<WORD>(port + 1));
    return static_cast<WORD>(lo | hi << 8);
}

PIXAPI void outpw(WORD port, WORD value) {
    outp(port, LOBYTE(value));
    outp(static_cast<WORD>(port + 1), HIBYTE(value));
}

PIXAPI void _disable(void) {}
PIXAPI void _enable(void) {}
