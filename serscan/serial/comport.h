/*
 * SERSCAN's serial layer: COM1 and COM2 as the scanning program drives
 * them, one byte at a time, over the platform's serial core. A port is
 * named by its number, 0 for COM1 and 1 for COM2; the host device behind
 * it is the one the platform maps to that COM port.
 *
 * The layer is set up once (SerInit), a port is linked before use and
 * unlinked after it, and the layer is released at the end. Besides COM1
 * and COM2 a program may link any host device under a port number of its
 * own, up to SER_MAX_PORTS.
 */
#ifndef SERSCAN_SERIAL_COMPORT_H
#define SERSCAN_SERIAL_COMPORT_H

#include <cstdint>

/* Port numbers the layer holds: 0 COM1, 1 COM2, the rest free. */
#define SER_MAX_PORTS 8

/* Speed codes of SerSetLine. */
#define SER_SPEED_9600 7
#define SER_SPEED_57600 10

/* Parity codes. */
#define SER_PARITY_NONE 0
#define SER_PARITY_ODD 1
#define SER_PARITY_EVEN 2

/* Data codes: 0 seven bits, 1 eight bits. */
#define SER_DATA_7 0
#define SER_DATA_8 1

/* Stop codes: 0 one stop bit, 1 two. */
#define SER_STOP_1 0
#define SER_STOP_2 1

/* Sets the layer up with an input queue of buffer_kb kilobytes for every
 * port it links. Returns 0, or -1 when the layer cannot be set up. */
int SerInit(int buffer_kb);

/* Opens the host device of the port (0 COM1, 1 COM2). flags: reserved, 0.
 * Returns 0, or -1 when the layer is not set up, the port number is not
 * 0 or 1, the port is linked already or its device cannot be opened. */
int SerLinkPort(int port, int flags);

/* Opens a host device (a path) as the port. Returns 0, or -1 when the
 * layer is not set up, the port number is outside 0..SER_MAX_PORTS-1, the
 * port is linked already or the device cannot be opened. */
int SerLinkDevice(int port, const char* device);

/* Sets the line of a linked port at once: speed code (SER_SPEED_...),
 * parity, data and stop codes. Returns 0, or -1 for a code the layer does
 * not know or a setting the device refused. */
int SerSetLine(int port, int speed, int parity, int data, int stop);

/* Sends one byte. Returns 0, nonzero when it could not be sent. */
int SerSendByte(int port, uint8_t byte);

/* Bytes received and not yet read, or -1 when the port is not linked or
 * its device has failed or gone away. */
int SerBytesWaiting(int port);

/* Sleeps until at least count bytes are waiting or timeout_ms has passed,
 * whichever comes first. While a reply is coming in it rests for the time
 * the missing bytes take on the line (a few milliseconds at most) instead
 * of waking for every byte. Returns the bytes waiting then, or -1 as
 * SerBytesWaiting. */
int SerWaitBytes(int port, int count, unsigned timeout_ms);

/* Reads one waiting byte. Returns the byte 0..255, or -1 when none was
 * waiting or the port failed. */
int SerReadByte(int port);

/* Reads *count waiting bytes into buf without waiting for more. Returns 0
 * with *count set to the bytes read, or -1 with *count 0. */
int SerReadBlock(int port, uint8_t* buf, int* count);

/* Lets the output of a linked port go out (a short while at most) and
 * throws away what it has received. */
void SerResetPort(int port);

/* Closes a linked port's device; what it still had to send goes out
 * first, for a short while at most. An unlinked port is ignored. */
void SerUnlinkPort(int port);

/* Unlinks every port that is still linked and releases the layer. */
void SerRelease(void);

#endif
