/*
 * The serial ports the machine has, from the BIOS.
 */
#include "common/ports.h"

#include "pixplat/api.h"

/* The BIOS data area's segment; the serial port addresses are its first
 * words, one per port. */
#define BIOS_DATA_SEG 0x40

int BiosSerialPorts(void) {
    PIXREGS in = {};
    PIXREGS out = {};
    int86(0x11, &in, &out);
    return (out.ax >> 9) & 0x7;
}

uint16_t BiosPortAddress(int port) {
    if (port < 0 || port > 1)
        return 0;
    return PixPeekWord(MK_FARADDR(BIOS_DATA_SEG, 2 * port));
}
