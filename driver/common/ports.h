/*
 * The serial ports the machine has, as the BIOS reports them: the count in
 * the equipment list and the base addresses in the BIOS data area.
 */
#ifndef SCANR_PORTS_H
#define SCANR_PORTS_H

#include <cstdint>

/* Number of serial ports in the BIOS equipment list (bits 9 to 11). */
int BiosSerialPorts(void);

/* Base address of COM1 (port 0) or COM2 (port 1) in the BIOS data area,
 * 0 when the machine has no such port. */
uint16_t BiosPortAddress(int port);

#endif
