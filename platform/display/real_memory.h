// The first megabyte as the application sees it through far addresses:
//   00000h-003FFh  the interrupt vector table (256 far pointers)
//   00400h-004FFh  the BIOS data area
//   10000h-9FFFFh  blocks of the caller's memory mapped by PixMapFar
//   C6000h-...     the 8514/A Adapter Interface's entry table (8514 only)
// Everything else reads as 0. Nothing here can be written through a far
// address; the mapped blocks are the caller's own memory.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pix {

constexpr uint32_t kIvtBase = 0x00000;
constexpr uint32_t kBdaBase = 0x00400;
constexpr uint32_t kBdaSize = 0x100;
constexpr uint32_t kMapBase = 0x10000;
constexpr uint32_t kMapEnd = 0xA0000;
// One mapping is reached from its segment with a 16-bit offset.
constexpr uint32_t kMaxMapSize = 0x10000;

// The linear address of a far address (segment << 16 | offset).
constexpr uint32_t far_to_linear(uint32_t far_addr) {
    return ((far_addr >> 16) << 4) + (far_addr & 0xFFFF);
}

// Copies n bytes from a far address. Returns false (and fills zeros) where
// a byte lies in no mapped block, when mapped_only is set; otherwise
// unmapped bytes read as 0.
bool read_far(uint32_t far_addr, void* out, size_t n, bool mapped_only);

// The BIOS equipment word (0040:0010): bits 4-5 the initial video mode (80
// columns colour), bits 9-11 the number of serial ports.
uint16_t bios_equipment_word();

} // namespace pix
