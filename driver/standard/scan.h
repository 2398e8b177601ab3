/*
 * The serial link to the scanner: opening and setting up the port, the
 * acknowledged send, the timed read, the size reply, and the tick-count
 * timer behind their time-outs.
 */
#ifndef SCANR_SCAN_H
#define SCANR_SCAN_H

#include <cstdint>

#include "pixplat/api.h"

#define SCANNER_ACK 0x06
#define SCANNER_CAN 0x18

/* Queue sizes of the port, both ways. */
#define SCAN_COMM_QUEUE 3300
/* The standard driver always runs the link at this speed. */
#define SCAN_BAUD 9600

/* With limit 0 records the current tick count as the start and returns 0;
 * otherwise returns 1 once at least limit milliseconds have passed since
 * the start (32-bit signed compare), else 0. */
int TestTime(uint32_t limit);

/* The acknowledged send: writes the bytes one at a time and waits up to
 * fast_timeout for the scanner's ACK of each. Returns 0, or -1 on a failed
 * write or read, a silent scanner, or any answer other than ACK (the rest
 * of the bytes are then not sent). */
int16_t scanner_write(const char* bytes, int16_t count);

/* The timed read: waits up to read_timeout until count bytes are queued
 * and reads them. Returns 0; the negative status when the port's status
 * cannot be read; -1 on a time-out or a failed read. */
int16_t scanner_read(char* buf, int16_t count);

/* Waits, like scanner_read, for the 4-byte size reply (width and height,
 * 16 bits each, little-endian) and reads it into buf. Returns 0 or -1. */
int16_t GetSizes(char* buf, int16_t unused);

/* The size reply as one value: width in the low word, height in the high
 * word. */
uint32_t ReplySize(const uint8_t reply[4]);

/* Writes one byte with no answer awaited (the ACK that asks for the next
 * line, the closing CAN of a black-and-white transfer). Returns 0 or -1. */
int16_t scanner_put(uint8_t byte);

/* Opens "COM1" or "COM2" into CommID with the link's queues and applies
 * the line settings at baud. Returns 0, or a negative code after telling
 * the user why (a hardware fault of the port is not shown). */
int16_t OPENSCANCOMM(HWND owner, LPCSTR port_name, uint16_t baud);

/* Fills dcb for the configured port at baud, no parity, 8 data bits, 2
 * stop bits, XON/XOFF off, and applies it. Returns 0, or -1 after a
 * message. */
int16_t INITSERPORT(HWND owner, uint16_t baud, DCB* dcb);

/* Kept for the scanner's identification by other callers; nothing calls
 * it. Returns 0. */
int16_t IDENTIFYSCANNER(int16_t, int16_t, int16_t, int16_t);

/* 0 when the first n bytes of a and b are equal, else -1. */
int16_t lstrncmp(const char* a, const char* b, int16_t n);

#endif
