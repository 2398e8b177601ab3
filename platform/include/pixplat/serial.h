/*
 * The serial core: a host serial device (a UART, a USB adapter, a
 * pseudo-terminal) in raw mode behind an opaque port. The comm API and
 * SERSCAN's serial layer are built on it.
 *
 * Results are 0 or a count on success and one of the negative PIXSER_E
 * codes on failure. After PIXSER_EFAIL, errno holds the host's error.
 * Output parameters are cleared when a call fails. A port is used by one
 * thread at a time.
 *
 * Received bytes are moved from the host device into the port's own input
 * queue whenever the port is queried or read, so that a wait can sleep on
 * the device until something new arrives. When that queue is full the rest
 * stays in the host's buffer; both count as waiting.
 *
 * A device that goes away (the far end of a pseudo-terminal closed, a USB
 * adapter unplugged, an I/O error) makes every later call fail with
 * PIXSER_EGONE, except that reads first hand out what was already queued.
 */
#ifndef PIXPLAT_SERIAL_H
#define PIXPLAT_SERIAL_H

#include "pixplat/types.h"

PIX_EXTERN_C_BEGIN

#define PIXSER_OK 0
#define PIXSER_EARG (-1)  /* a bad argument */
#define PIXSER_EFAIL (-2) /* a host call failed; errno tells which error */
#define PIXSER_EMEM (-3)  /* the input queue cannot be allocated */
#define PIXSER_ESUPP (-4) /* the device is not a serial line, or refuses the setting */
#define PIXSER_EGONE (-5) /* the device has gone away or failed */

/* Input queue sizes a port accepts. */
#define PIXSER_QUEUE_MIN 1
#define PIXSER_QUEUE_MAX (1024 * 1024)

#define PIXSER_PARITY_NONE 0
#define PIXSER_PARITY_ODD 1
#define PIXSER_PARITY_EVEN 2
#define PIXSER_PARITY_MARK 3
#define PIXSER_PARITY_SPACE 4

/* Line errors reported by PixSerial_LineErrors. */
#define PIXSER_LERR_OVERRUN 0x01 /* the UART lost bytes */
#define PIXSER_LERR_PARITY 0x02  /* a byte with a parity error */
#define PIXSER_LERR_FRAME 0x04   /* a byte with a framing error */
#define PIXSER_LERR_BREAK 0x08   /* a break was received */
#define PIXSER_LERR_BUFFER 0x10  /* the host's input buffer overflowed */

#define PIXSER_FLUSH_INPUT 1
#define PIXSER_FLUSH_OUTPUT 2
#define PIXSER_FLUSH_BOTH 3

typedef struct PixSerialPort PixSerialPort;

/* Line settings. */
typedef struct PixSerialLine {
    uint32_t baud;     /* bits per second: one of the usual rates, 50 to 115200 */
    uint8_t data_bits; /* 5 to 8 */
    uint8_t parity;    /* PIXSER_PARITY_... */
    uint8_t stop_bits; /* 1 or 2 */
    uint8_t xon_out;   /* nonzero: an XOFF received holds our output until XON */
    uint8_t xon_in;    /* nonzero: send XOFF when the host's input buffer fills */
    uint8_t xon_char;
    uint8_t xoff_char;
} PixSerialLine;

/* Opens the device at a host path, without making it the controlling
 * terminal and without waiting for carrier, puts it in raw mode (keeping
 * its speed), and discards whatever it had received before. queue_size is
 * the size of the port's input queue (PIXSER_QUEUE_MIN to
 * PIXSER_QUEUE_MAX). Returns 0 and the port in *out; PIXSER_EFAIL when
 * the device cannot be opened, PIXSER_ESUPP when it is not a serial line. */
PIXAPI int PixSerial_Open(const char* path, size_t queue_size, PixSerialPort** out);
/* Closes the device and frees the port (null is ignored). Output still in
 * the host's buffer is sent as the host's driver does on close; call
 * PixSerial_Drain first to bound that. Returns 0, or PIXSER_EFAIL when the
 * host reported an error on close (the port is freed all the same). */
PIXAPI int PixSerial_Close(PixSerialPort* port);

/* Applies the line settings at once. PIXSER_EARG for a value outside the
 * ranges above, PIXSER_ESUPP for a speed the host does not offer or a
 * setting the device did not take (a pseudo-terminal, for one, carries
 * only 8-bit bytes without parity); a refused line leaves the device's
 * line as it was. */
PIXAPI int PixSerial_SetLine(PixSerialPort* port, const PixSerialLine* line);
/* The device's current settings; baud is 0 for a speed outside the table. */
PIXAPI int PixSerial_GetLine(PixSerialPort* port, PixSerialLine* line);

/* Bytes received and not yet read. */
PIXAPI int PixSerial_InputWaiting(PixSerialPort* port);
/* Bytes written and not yet sent by the device. */
PIXAPI int PixSerial_OutputWaiting(PixSerialPort* port);

/* Reads what is there, up to count bytes, without waiting. Returns the
 * number of bytes read (0 when nothing has arrived). */
PIXAPI int PixSerial_Read(PixSerialPort* port, void* buf, size_t count);
/* Writes all count bytes, waiting on the device while its buffer is full.
 * Gives up when the device takes nothing for timeout_ms and returns the
 * bytes written so far. Returns the number of bytes written. */
PIXAPI int PixSerial_Write(PixSerialPort* port, const void* buf, size_t count, unsigned timeout_ms);
/* Sleeps on the device until at least count bytes are waiting or
 * timeout_ms has passed. Returns the bytes waiting, which is less than
 * count when the time ran out. */
PIXAPI int PixSerial_WaitInput(PixSerialPort* port, size_t count, unsigned timeout_ms);
/* Waits until the device has sent its output, at most timeout_ms. Returns
 * the bytes still unsent (0 when all went out). */
PIXAPI int PixSerial_Drain(PixSerialPort* port, unsigned timeout_ms);
/* Discards received bytes (PIXSER_FLUSH_INPUT), unsent ones
 * (PIXSER_FLUSH_OUTPUT) or both. */
PIXAPI int PixSerial_Flush(PixSerialPort* port, int which);

/* The PIXSER_LERR_ flags of the line errors since the last call (or since
 * the open). Devices that keep no error counts, such as pseudo-terminals,
 * report none. */
PIXAPI int PixSerial_LineErrors(PixSerialPort* port, unsigned* flags);

PIX_EXTERN_C_END

#endif
