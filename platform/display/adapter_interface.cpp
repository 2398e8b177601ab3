#include "display/adapter_interface.h"

#include <cstring>

#include "display/adapter.h"
#include "display/real_memory.h"
#include "pixplat/display.h"

namespace pix {

namespace {

// The functions' far addresses: one code segment, 16 bytes a function.
constexpr uint16_t kAiCodeSegment = 0xC700;
constexpr uint16_t kAiFirstOffset = 0x0100;

uint32_t function_address(int n) {
    return MK_FARADDR(kAiCodeSegment, kAiFirstOffset + 16 * n);
}

// The function that a far address names, or -1.
int function_at(uint32_t far_proc) {
    if (far_proc >> 16 != kAiCodeSegment)
        return -1;
    uint32_t off = far_proc & 0xFFFF;
    if (off < kAiFirstOffset || (off - kAiFirstOffset) % 16 != 0)
        return -1;
    int n = static_cast<int>((off - kAiFirstOffset) / 16);
    return ai_entry(n) == far_proc ? n : -1;
}

uint16_t word_at(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

// Function 19, load palette. Parameter block:
//   WORD length of what follows (10), BYTE 0, BYTE 0, WORD first entry,
//   WORD entry count, DWORD far address of the entries;
//   each entry 4 bytes: red, blue, green (8 bits, the 6-bit value << 2), 0.
int load_palette(const uint8_t* block) {
    if (word_at(block) < 10)
        return -1;
    unsigned first = word_at(block + 4);
    unsigned count = word_at(block + 6);
    uint32_t entries_addr = uint32_t(word_at(block + 8)) | uint32_t(word_at(block + 10)) << 16;
    if (first > 256 || count > 256 - first)
        return -1;
    if (count == 0)
        return 0;
    uint8_t entries[4 * 256];
    if (!read_far(entries_addr, entries, 4 * count, true))
        return -1;
    Adapter& a = adapter();
    for (unsigned i = 0; i < count; ++i) {
        const uint8_t* e = entries + 4 * i;
        a.set_dac(static_cast<uint8_t>(first + i),
                  {static_cast<uint8_t>(e[0] >> 2), static_cast<uint8_t>(e[2] >> 2),
                   static_cast<uint8_t>(e[1] >> 2)});
    }
    return 0;
}

// Function 57, save palette. Parameter block: a buffer of 1030 bytes, whose
// bytes 3..770 receive the 256 entries as red, green, blue (6 bits); the
// other bytes are left as they are.
int save_palette(uint8_t* block) {
    Adapter& a = adapter();
    for (int i = 0; i < 256; ++i) {
        auto rgb = a.dac(static_cast<uint8_t>(i));
        std::memcpy(block + 3 + 3 * i, rgb.data(), 3);
    }
    return 0;
}

} // namespace

bool ai_present() {
    return adapter().kind() == AdapterKind::Ibm8514;
}

uint32_t ai_entry(int n) {
    if (!ai_present())
        return 0;
    if (n == kAiLoadPalette || n == kAiSavePalette)
        return function_address(n);
    return 0;
}

void ai_table_bytes(uint32_t offset, uint8_t* out, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        uint32_t at = offset + static_cast<uint32_t>(i);
        uint32_t entry = at / 4 < kAiEntries ? ai_entry(static_cast<int>(at / 4)) : 0;
        out[i] = static_cast<uint8_t>(entry >> (8 * (at % 4)));
    }
}

} // namespace pix

PIXAPI int PixCallFar(DWORD far_proc, void* param_block) {
    int n = pix::function_at(far_proc);
    if (n < 0 || param_block == nullptr)
        return -1;
    auto* block = static_cast<uint8_t*>(param_block);
    switch (n) {
    case pix::kAiLoadPalette:
        return pix::load_palette(block);
    case pix::kAiSavePalette:
        return pix::save_palette(block);
    default:
        return -1;
    }
}
