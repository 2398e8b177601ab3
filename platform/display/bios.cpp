// Interrupt calls: the video BIOS palette services, the BIOS equipment
// list, DOS's get-vector and the 8514/A Adapter Interface's address.
#include "display/adapter.h"
#include "display/adapter_interface.h"
#include "display/real_memory.h"
#include "pixplat/display.h"

namespace pix {

namespace {

bool video_bios(PIXREGS& r) {
    Adapter& a = adapter();
    switch (r.ax) {
    case 0x1000: // set palette register BL to BH
        a.set_palette_register(LOBYTE(r.bx), HIBYTE(r.bx));
        return true;
    case 0x1007: // read palette register BL into BH
        r.bx = static_cast<WORD>((a.palette_register(LOBYTE(r.bx)) << 8) | LOBYTE(r.bx));
        return true;
    case 0x1010: // set DAC register BX to DH (red), CH (green), CL (blue)
        if (r.bx > 0xFF)
            return true;
        a.set_dac(static_cast<uint8_t>(r.bx), {HIBYTE(r.dx), HIBYTE(r.cx), LOBYTE(r.cx)});
        return true;
    case 0x1015: { // read DAC register BL into DH, CH, CL
        auto rgb = a.dac(LOBYTE(r.bx));
        r.dx = static_cast<WORD>((rgb[0] << 8) | LOBYTE(r.dx));
        r.cx = static_cast<WORD>((rgb[1] << 8) | rgb[2]);
        return true;
    }
    default:
        return false;
    }
}

bool dos(PIXREGS& r) {
    if (HIBYTE(r.ax) != 0x35)
        return false;
    // get interrupt vector AL: offset in BX, segment in DX
    uint32_t v = PixPeekDword(4u * LOBYTE(r.ax));
    r.bx = LOWORD(v);
    r.dx = HIWORD(v);
    return true;
}

bool adapter_interface(PIXREGS& r) {
    if (!ai_present() || r.ax != 0x0105)
        return false;
    r.cx = kAiTableSegment;
    r.dx = 0;
    return true;
}

} // namespace

} // namespace pix

PIXAPI void int86(int intno, const PIXREGS* in, PIXREGS* out) {
    if (out == nullptr)
        return;
    PIXREGS r{};
    if (in != nullptr)
        r = *in;
    bool handled = false;
    switch (intno) {
    case 0x10:
        handled = pix::video_bios(r);
        break;
    case 0x11: // equipment list into AX
        r.ax = pix::bios_equipment_word();
        handled = true;
        break;
    case 0x21:
        handled = pix::dos(r);
        break;
    case 0x7F:
        handled = pix::adapter_interface(r);
        break;
    default:
        break;
    }
    r.cflag = handled ? 0 : 1;
    *out = r;
}
