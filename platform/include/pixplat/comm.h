/*
 * The communications driver: COM1 and COM2 over host serial devices in raw
 * mode.
 *
 * COMn is the host device named by PIXORA_COMn, else by the key "COMn" of
 * the WIN.INI section "ports", else /dev/ttyS0 (COM1) or /dev/ttyS1
 * (COM2). A port id is 0 for COM1 and 1 for COM2.
 *
 * The calls never block for long: a status query that finds no more input
 * than the last one, and a read that finds nothing, first wait a
 * millisecond or two on the device, so that a caller polling in a tight
 * loop sleeps instead of spinning.
 */
#ifndef PIXPLAT_COMM_H
#define PIXPLAT_COMM_H

#include "pixplat/types.h"

PIX_EXTERN_C_BEGIN

/* Negative results of OpenComm and SetCommState. */
#define IE_BADID (-1)     /* not COM1 or COM2, or a port id that is neither 0 nor 1 */
#define IE_OPEN (-2)      /* the port is already open */
#define IE_NOPEN (-3)     /* the port is not open, or its device cannot be opened */
#define IE_MEMORY (-4)    /* the queues cannot be allocated */
#define IE_DEFAULT (-5)   /* the device refuses the default or the given settings */
#define IE_HARDWARE (-10) /* the device is not a serial line, or has failed */
#define IE_BYTESIZE (-11) /* a byte size other than 5 to 8 */
#define IE_BAUDRATE (-12) /* a rate the port does not offer */

/* Error flags of GetCommError. */
#define CE_RXOVER 0x0001   /* the host's input buffer overflowed */
#define CE_OVERRUN 0x0002  /* the UART lost bytes */
#define CE_RXPARITY 0x0004 /* a byte with a parity error came in */
#define CE_FRAME 0x0008    /* a byte with a framing error came in */
#define CE_BREAK 0x0010    /* a break came in */
#define CE_TXFULL 0x0100   /* a write stopped short: the device took no more */
/* The port cannot be used: the id is not open, or the device has failed
 * (the far end closed, the adapter was unplugged, an I/O error). This is
 * the sign bit of the 16-bit flag word, so such a result is negative. */
#define CE_MODE 0x8000

#define NOPARITY 0
#define ODDPARITY 1
#define EVENPARITY 2
#define MARKPARITY 3
#define SPACEPARITY 4

#define ONESTOPBIT 0
#define ONE5STOPBITS 1 /* parsed by BuildCommDCB; no port offers it */
#define TWOSTOPBITS 2

/* Line settings of a port. */
typedef struct DCB {
    BYTE Id;       /* port id: 0 COM1, 1 COM2 */
    UINT BaudRate; /* bits per second: one of the usual rates, 50 to 115200 */
    BYTE ByteSize; /* data bits, 5 to 8 */
    BYTE Parity;   /* NOPARITY ... SPACEPARITY */
    BYTE StopBits; /* ONESTOPBIT or TWOSTOPBITS */
    BYTE fOutX;    /* nonzero: an XOFF received holds the output until XON */
    BYTE fInX;     /* nonzero: XOFF is sent when the input backs up */
    BYTE XonChar;
    BYTE XoffChar;
} DCB;

/* Queue counts of a port. */
typedef struct COMSTAT {
    WORD cbInQue;  /* bytes received and not yet read */
    WORD cbOutQue; /* bytes written and not yet sent */
} COMSTAT;

/* Opens "COM1" or "COM2" (any case, a trailing ':' allowed) with queues of
 * the given sizes, 1 to 65535 bytes each. The line starts at 9600 baud, no
 * parity, 8 data bits, 1 stop bit, no XON/XOFF, with nothing received.
 * Returns the port id, or IE_BADID, IE_OPEN, IE_NOPEN, IE_MEMORY,
 * IE_DEFAULT or IE_HARDWARE. */
PIXAPI int OpenComm(LPCSTR name, UINT in_queue, UINT out_queue);
/* Lets the queued output go out (waiting as long as that takes at the
 * line's speed, plus half a second; what a stuck device still holds then
 * is dropped) and closes the port. Returns 0, or -1 for a port that is not
 * open or a device that reported an error on closing. */
PIXAPI int CloseComm(int id);

/* Fills Id, BaudRate, Parity, ByteSize and StopBits from a text such as
 * "com1:9600,N,8,2" (port, rate, parity N/O/E/M/S, data bits, stop bits
 * 1, 1.5 or 2); the other fields stay as they were. Returns 0, or -1 for
 * a text of another form (the record is then unchanged). */
PIXAPI int BuildCommDCB(LPCSTR def, DCB* dcb);
/* Returns 0 with the port's settings, or IE_BADID, IE_NOPEN or IE_HARDWARE
 * (the record is then cleared). */
PIXAPI int GetCommState(int id, DCB* dcb);
/* Applies the settings to the port the record names. Returns 0, or
 * IE_BADID, IE_NOPEN, IE_BYTESIZE, IE_BAUDRATE, IE_DEFAULT (parity, stop
 * bits, or a setting the device refused) or IE_HARDWARE; the line is then
 * unchanged. */
PIXAPI int SetCommState(const DCB* dcb);

/* Returns the error flags (CE_...) since the last call and clears them;
 * fills *stat (when not null) with the queue counts. A result with CE_MODE
 * is negative and the counts are then 0. */
PIXAPI int GetCommError(int id, COMSTAT* stat);
/* Reads what has arrived, up to count bytes, without waiting for more.
 * Returns the number of bytes read (0 when nothing has arrived), or -1 for
 * a port that is not open or a device that has failed. */
PIXAPI int ReadComm(int id, void* buf, int count);
/* Writes the bytes, waiting while the device's buffer is full. Returns the
 * number written, which is less than count (and sets CE_TXFULL) when the
 * device took nothing for two seconds, or -1 for a port that is not open
 * or a device that has failed. */
PIXAPI int WriteComm(int id, const void* buf, int count);
/* Discards the output queue (queue 0) or the input queue (queue 1).
 * Returns 0 or -1. */
PIXAPI int FlushComm(int id, int queue);

/* The host device of COM1 (port 0) or COM2 (port 1), as OpenComm chooses
 * it. Copies it with a terminator when it fits; returns its length, or -1
 * for another port, a mapping longer than PIX_PATH_MAX - 1 characters or
 * a buffer too small. */
PIXAPI int PixCommDevice(int port, LPSTR buf, UINT size);
/* Whether COM1 (port 0) or COM2 (port 1) exists, for the BIOS equipment
 * list: a port mapped by PIXORA_COMn or WIN.INI, or one whose default
 * device answers as a real UART (many machines have /dev/ttyS0 and
 * /dev/ttyS1 with no hardware behind them). */
PIXAPI BOOL PixCommPortExists(int port);

PIX_EXTERN_C_END

#endif
