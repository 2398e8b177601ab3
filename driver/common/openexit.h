/*
 * Opening the driver and giving up a transfer.
 */
#ifndef SCANR_OPENEXIT_H
#define SCANR_OPENEXIT_H

#include <cstdint>

#include "pixplat/api.h"

/* Procedure id of the blocks the open makes: ScanInfo and the work block. */
#define PID_OPEN_SCANNER 0x201

/* ser_port of the fast build when neither WIN.INI nor the machine names a
 * port. */
#define SER_PORT_NONE 256

/* Keeps the application's handles, reads the port settings of WIN.INI
 * ("scanr": "sbaud", "sport"; the fast build "baud", default 57600 baud,
 * and "port", default the port the BIOS reports), makes the driver's
 * resource list, stores the defaults into ScanState and creates the work
 * block and ScanInfo (the fast build also its gamma table block).
 * Returns the handle of ScanInfo, or -1 (with everything of the driver's
 * list freed) when a lock or an allocation fails. */
int16_t SDV_OpenScanner(HWND main_wnd, HGLOBAL scan_state, HINSTANCE lib, HINSTANCE inst);

/* Gives the user back the keyboard and mouse, shows text (when not null)
 * in a box owned by wnd, and closes the serial port if it is open. */
void FailScan(HWND wnd, LPCSTR text);

/* Closes the serial port if it is open; it then counts as not open. */
void CloseScanComm(void);

#endif
