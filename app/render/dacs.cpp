/*
 * The display adapter's colour registers, read and loaded directly:
 * the VGA DAC through its ports, the palette registers through the video
 * BIOS, and the 8514/A palette through its Adapter Interface.
 */
#include "render/dacs.h"

#include <cstring>

#include "core/pixapp.h"
#include "render/callafi.h"

BYTE palette_8514[1024];
BYTE svpal_data[1030];

#define DAC_READ_INDEX 0x3C7
#define DAC_WRITE_INDEX 0x3C8
#define DAC_DATA 0x3C9
#define BDA_CRTC_BASE MK_FARADDR(0x40, 0x63)
#define CRTC_STATUS_OFFSET 6 /* input status register 1 */
#define STATUS_VRETRACE 0x08
/* Reads of the status register before a retrace wait gives up: far more
 * than one frame takes, so it only ends a wait on a display that never
 * shows the bit change. */
#define RETRACE_POLL_LIMIT 100000L

#define DAC_ENTRIES 256
#define KIND3_ENTRIES 8
#define SVPAL_FIRST 3 /* the saved entries start at this byte of svpal_data */

/* Waits for the start of a vertical retrace: while the retrace bit is set
 * (a retrace already under way), then until it is set again. */
static void wait_retrace(void) {
    const WORD status = static_cast<WORD>(PixPeekWord(BDA_CRTC_BASE) + CRTC_STATUS_OFFSET);
    long n = 0;
    while ((inp(status) & STATUS_VRETRACE) != 0 && ++n < RETRACE_POLL_LIMIT) {
    }
    n = 0;
    while ((inp(status) & STATUS_VRETRACE) == 0 && ++n < RETRACE_POLL_LIMIT) {
    }
}

/* DAC entries 0..n-1 into buf (3 bytes each), with interrupts off from
 * the index write to the last data read. */
static void read_dacs(BYTE* buf, int n) {
    _disable();
    outp(DAC_READ_INDEX, 0);
    for (int i = 0; i < 3 * n; ++i)
        buf[i] = inp(DAC_DATA);
    _enable();
}

/* DAC entries 0..n-1 from buf, starting at a vertical retrace so that the
 * change does not show as snow; interrupts off from the retrace on. */
static void write_dacs(const BYTE* buf, int n) {
    outp(DAC_WRITE_INDEX, 0);
    wait_retrace();
    _disable();
    for (int i = 0; i < 3 * n; ++i)
        outp(DAC_DATA, buf[i]);
    _enable();
}

/* Palette registers 0..7 into regs (video BIOS, read palette register). */
static void read_pal_regs(BYTE* regs) {
    for (int i = 0; i < PAL_REGS; ++i) {
        PIXREGS in{}, out{};
        in.ax = 0x1007;
        in.bx = static_cast<WORD>(i);
        int86(0x10, &in, &out);
        regs[i] = HIBYTE(out.bx);
    }
}

/* Palette registers 0..7 from regs (video BIOS, set palette register). */
static void write_pal_regs(const BYTE* regs) {
    for (int i = 0; i < PAL_REGS; ++i) {
        PIXREGS in{}, out{};
        in.ax = 0x1000;
        in.bx = static_cast<WORD>(regs[i] << 8 | i);
        int86(0x10, &in, &out);
    }
}

int GetAllDacs(BYTE* pal, int16_t kind, BYTE* regs) {
    if (pal == nullptr)
        return 0;
    switch (kind) {
    case VDEV_VGA256:
        read_dacs(pal, DAC_ENTRIES);
        break;
    case VDEV_8514:
        /* A failed save leaves the caller's buffer as it was rather than
         * handing it whatever an earlier save left in svpal_data. */
        if (callafi(AFI_SAVE_PALETTE, svpal_data) == 0)
            std::memcpy(pal, svpal_data + SVPAL_FIRST, 3 * DAC_ENTRIES);
        break;
    case VDEV_OTHER:
        if (regs != nullptr)
            read_pal_regs(regs);
        read_dacs(pal, DAC_ENTRIES);
        break;
    default:
        break;
    }
    return 0;
}

int SetAllDacs(const BYTE* pal, int16_t kind, const BYTE* regs) {
    if (pal == nullptr)
        return 0;
    switch (kind) {
    case VDEV_VGA256:
        write_dacs(pal, DAC_ENTRIES);
        break;
    case VDEV_8514:
        Set_8_Dacs(pal);
        break;
    case VDEV_OTHER:
        if (regs != nullptr)
            write_pal_regs(regs);
        write_dacs(pal, KIND3_ENTRIES);
        break;
    default:
        break;
    }
    return 0;
}

/* The entries go to the interface as red, blue, green, 0, each shifted to
 * the top of its byte; a value above 63 keeps its low 6 bits, as the VGA
 * DAC does. The load block: WORD length of the rest (10), BYTE 0, BYTE 0,
 * WORD first entry, WORD entry count, DWORD far address of the entries. */
void Set_8_Dacs(const BYTE* pal) {
    for (int i = 0; i < DAC_ENTRIES; ++i) {
        palette_8514[4 * i + 0] = static_cast<BYTE>(pal[3 * i + 0] << 2);
        palette_8514[4 * i + 1] = static_cast<BYTE>(pal[3 * i + 2] << 2);
        palette_8514[4 * i + 2] = static_cast<BYTE>(pal[3 * i + 1] << 2);
        palette_8514[4 * i + 3] = 0;
    }

    const DWORD entries = PixMapFar(palette_8514, sizeof palette_8514);
    if (entries == 0)
        return;
    BYTE block[12] = {
        10,
        0, /* length of what follows */
        0,
        0, /* flags */
        0,
        0, /* first entry */
        LOBYTE(DAC_ENTRIES),
        HIBYTE(DAC_ENTRIES), /* entry count */
        LOBYTE(LOWORD(entries)),
        HIBYTE(LOWORD(entries)),
        LOBYTE(HIWORD(entries)),
        HIBYTE(HIWORD(entries)),
    };
    callafi(AFI_LOAD_PALETTE, block);
    PixUnmapFar(entries);
}
