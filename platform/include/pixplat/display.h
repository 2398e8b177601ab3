/*
 * The emulated PC display hardware: port I/O, interrupt calls, real-mode
 * memory (the interrupt vectors and the BIOS data area) and far calls.
 *
 * The screen is an emulated display adapter chosen by PIXORA_ADAPTER (or
 * WIN.INI section "display", key "adapter"): "vga256" (the default),
 * "8514" or "ega16"; its size by PIXORA_SCREEN ("1024x768", the default;
 * "640x480" works too). The framebuffer holds colour indices and the DAC
 * (6 bits per component) decides what is seen.
 *
 * Ports:
 *   3C6h  PEL mask (read/write)
 *   3C7h  DAC read index (write); DAC state (read)
 *   3C8h  DAC write index (read/write)
 *   3C9h  DAC data: three accesses (red, green, blue) per entry, the index
 *         advancing after the third; a written value keeps its low 6 bits
 *   3CEh  graphics controller index; 3CFh its data (register 5, the mode
 *         register, has bit 6 set in a 256-colour mode)
 *   3DAh  input status 1 (colour): bit 3 the vertical retrace, which
 *         toggles as the register is read, so a wait for the start of a
 *         retrace ends; bit 0 display enable
 *   3BAh  the same at the monochrome base
 *   3C0h  attribute controller (palette registers, ega16), index/data flip-flop
 *         reset by reading 3DAh
 */
#ifndef PIXPLAT_DISPLAY_H
#define PIXPLAT_DISPLAY_H

#include "pixplat/types.h"

PIX_EXTERN_C_BEGIN

PIXAPI BYTE inp(WORD port);
PIXAPI void outp(WORD port, BYTE value);
PIXAPI WORD inpw(WORD port);
PIXAPI void outpw(WORD port, WORD value);

/* Interrupt flag: the emulation has nothing to interrupt a DAC sequence,
 * so these only keep the calling code's shape. */
PIXAPI void _disable(void);
PIXAPI void _enable(void);

/* Registers of an interrupt call. */
typedef struct PIXREGS {
    WORD ax, bx, cx, dx, si, di;
    WORD cflag; /* carry flag after the call */
} PIXREGS;

/* Calls an interrupt with the given registers and returns the registers
 * after it. Emulated:
 *   10h AX=1000h  set palette register BL to BH (ega16)
 *   10h AX=1007h  read palette register BL into BH
 *   10h AX=1010h  set DAC register BX to DH, CH, CL (red, green, blue)
 *   10h AX=1015h  read DAC register BL into DH, CH, CL
 *   11h           the BIOS equipment list into AX (bits 9-11: serial ports)
 *   21h AH=35h    get interrupt vector AL into BX (offset) and DX (segment)
 *   7Fh AX=0105h  (8514 only) the Adapter Interface's entry table address:
 *                 carry clear, CX segment, DX offset
 * Anything else returns with carry set. */
PIXAPI void int86(int intno, const PIXREGS* in, PIXREGS* out);

/* Real-mode memory: the interrupt vector table (0000:0000, 1 KiB), the
 * BIOS data area (0040:0000, 256 bytes: serial port addresses at 0, the
 * equipment word at 10h, the CRTC base port at 63h) and the 8514/A
 * Adapter Interface's entry table. Other addresses read as 0 and ignore
 * writes. A far address is segment << 16 | offset. */
#define MK_FARADDR(seg, off) (((DWORD)(WORD)(seg) << 16) | (WORD)(off))
PIXAPI BYTE PixPeekByte(DWORD far_addr);
PIXAPI WORD PixPeekWord(DWORD far_addr);
PIXAPI DWORD PixPeekDword(DWORD far_addr);

/* Makes size bytes of the caller's memory reachable at a far address (as a
 * data segment of the caller would be), for parameter blocks that carry
 * 32-bit far addresses. Returns 0 when no more can be mapped. */
PIXAPI DWORD PixMapFar(void* native, DWORD size);
PIXAPI void PixUnmapFar(DWORD far_addr);

/* Calls the far procedure at far_proc (an entry read from the Adapter
 * Interface's table) with the address of its parameter block pushed, as
 * the adapter's functions are called:
 *   function 19 (load palette): block = WORD length 10, BYTE 0, BYTE 0,
 *     WORD first entry, WORD count, DWORD far address of the entries
 *     (PixMapFar; 4 bytes each: red << 2, blue << 2, green << 2, 0)
 *   function 57 (save palette): block = a buffer of 1030 bytes whose bytes
 *     3 .. 770 receive the 256 entries as red, green, blue (6 bits)
 * Returns 0, or -1 when far_proc names no procedure or the parameter block
 * is one the procedure cannot use (entries past 255, or not mapped). */
PIXAPI int PixCallFar(DWORD far_proc, void* param_block);

/* Whether the screen is kept in memory only, so that no user sees it
 * (PIXORA_DISPLAY=headless, or no display to open a window on). Opens the
 * screen's window when there is to be one. */
PIXAPI BOOL PixScreenHeadless(void);

PIX_EXTERN_C_END

#endif
