/*
 * Answers reads through far addresses by turning them into linear ones and composing the result
 * byte by byte. Mapped blocks of caller memory are asked first, then the interrupt vectors, the
 * BIOS data area and the adapter interface table, which are computed at the time of the read. The
 * Peek functions and the equipment word all build on this, and the block table is shared under its
 * own mutex.
 */
#include "display/real_memory.h"

#include <cstring>
#include <map>
#include <mutex>

#include "display/adapter.h"
#include "display/adapter_interface.h"
#include "pixplat/comm.h"
#include "pixplat/display.h"

namespace pix {

namespace {

// The mapped blocks by linear base address.
struct Mapping {
    // Not a copy: the caller's memory must stay valid until the block is unmapped.
    const uint8_t* native;
    uint32_t size;
};

class FarMappings {
  public:
    static FarMappings& instance() {
        static FarMappings mappings;
        return mappings;
    }

    // A free range of the mapping area on a 16-byte boundary, first fit.
    uint32_t map(const void* native, uint32_t size) {
        std::lock_guard lock(mutex_);
        // Walks the blocks in address order and stops at the first gap that is large enough.
        // Starts and candidate bases are all multiples of 16, so start - base cannot go below
        // zero. A block at 0x10000 of 0x25 bytes moves the candidate to 0x10030.
        uint32_t base = kMapBase;
        for (const auto& [start, m] : blocks_) {
            if (start - base >= size)
                break;
            base = (start + m.size + 15) & ~15u;
        }
        if (base + size > kMapEnd)
            return 0;
        blocks_[base] = {static_cast<const uint8_t*>(native), size};
        // The 16-byte boundary lets the offset be 0: linear 0x10030 is returned as 0x10030000,
        // segment 1003h.
        return (base >> 4) << 16;
    }

    void unmap(uint32_t far_addr) {
        std::lock_guard lock(mutex_);
        // Only the start of a block matches; any other address leaves the table as it is.
        blocks_.erase(far_to_linear(far_addr));
    }

    // The byte at a linear address, when a block holds it.
    bool byte_at(uint32_t linear, uint8_t& out) const {
        std::lock_guard lock(mutex_);
        // The block that could hold the address is the last one starting at or below it, which is
        // the one before upper_bound.
        auto it = blocks_.upper_bound(linear);
        if (it == blocks_.begin())
            return false;
        --it;
        if (linear - it->first >= it->second.size)
            return false;
        out = it->second.native[linear - it->first];
        return true;
    }

  private:
    mutable std::mutex mutex_;
    std::map<uint32_t, Mapping> blocks_;
};

constexpr uint16_t kCom1Base = 0x3F8;
constexpr uint16_t kCom2Base = 0x2F8;
constexpr uint16_t kCrtcColourBase = 0x3D4;
constexpr uint32_t kBiosSegment = 0xF000;

void put_word(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

// The vectors of the services the platform answers, and 7Fh on the 8514.
uint32_t vector(int n) {
    switch (n) {
    case 0x10:
    case 0x11:
    case 0x21:
        // Each vector gets its own address in the BIOS segment: 10h gives F000:1100 and 21h gives
        // F000:1210.
        return kBiosSegment << 16 | static_cast<uint32_t>(0x1000 + n * 16);
    case 0x7F:
        return ai_present() ? kAiVector : 0;
    default:
        return 0;
    }
}

// The BIOS data area as it reads now: the serial ports as the comm layer
// finds them at this moment.
void bios_data_area(uint8_t (&bda)[kBdaSize]) {
    std::memset(bda, 0, sizeof bda);
    bool com1 = PixCommPortExists(0) != FALSE;
    bool com2 = PixCommPortExists(1) != FALSE;
    // Each port keeps its own slot, so with COM2 alone the first word is 0 and the second 0x2F8.
    put_word(bda + 0x00, com1 ? kCom1Base : 0);
    put_word(bda + 0x02, com2 ? kCom2Base : 0);
    uint16_t ports = static_cast<uint16_t>(int(com1) + int(com2));
    // Two ports give 0x0420, one gives 0x0220.
    put_word(bda + 0x10, static_cast<uint16_t>(0x0020 | ports << 9));
    put_word(bda + 0x13, 640);                                        // memory size in KiB
    bda[0x49] = adapter().kind() == AdapterKind::Ega16 ? 0x12 : 0x13; // video mode
    put_word(bda + 0x4A, 80);                                         // text columns
    put_word(bda + 0x63, kCrtcColourBase);
}

} // namespace

uint16_t bios_equipment_word() {
    uint8_t bda[kBdaSize];
    bios_data_area(bda);
    return static_cast<uint16_t>(bda[0x10] | bda[0x11] << 8);
}

bool read_far(uint32_t far_addr, void* out, size_t n, bool mapped_only) {
    auto* dst = static_cast<uint8_t*>(out);
    // Bytes that no area claims keep this zero.
    std::memset(dst, 0, n);
    uint32_t linear = far_to_linear(far_addr);
    bool all_mapped = true;
    bool have_bda = false;
    uint8_t bda[kBdaSize];
    const uint32_t ai_base = uint32_t(kAiTableSegment) << 4;
    for (size_t i = 0; i < n; ++i) {
        uint32_t a = linear + static_cast<uint32_t>(i);
        if (FarMappings::instance().byte_at(a, dst[i]))
            continue;
        all_mapped = false;
        // The loop goes on after a miss, so later mapped bytes are still copied although the
        // result will be false.
        if (mapped_only)
            continue;
        if (a < kBdaBase) {
            // Four bytes per vector: address 0x41 is byte 1 of vector 10h, which reads 0x11.
            uint32_t v = vector(static_cast<int>(a / 4));
            dst[i] = static_cast<uint8_t>(v >> (8 * (a & 3))); // offset, then segment
        } else if (a < kBdaBase + kBdaSize) {
            // Built at most once per call, so all bytes of one read come from the same port check.
            if (!have_bda) {
                bios_data_area(bda);
                have_bda = true;
            }
            dst[i] = bda[a - kBdaBase];
        } else if (a >= ai_base && a < ai_base + 4 * kAiEntries) {
            ai_table_bytes(a - ai_base, dst + i, 1);
        }
    }
    return all_mapped || !mapped_only;
}

} // namespace pix

PIXAPI BYTE PixPeekByte(DWORD far_addr) {
    BYTE v = 0;
    pix::read_far(far_addr, &v, 1, false);
    return v;
}

PIXAPI WORD PixPeekWord(DWORD far_addr) {
    BYTE b[2];
    pix::read_far(far_addr, b, 2, false);
    return static_cast<WORD>(b[0] | b[1] << 8);
}

PIXAPI DWORD PixPeekDword(DWORD far_addr) {
    BYTE b[4];
    pix::read_far(far_addr, b, 4, false);
    return DWORD(b[0]) | DWORD(b[1]) << 8 | DWORD(b[2]) << 16 | DWORD(b[3]) << 24;
}

PIXAPI DWORD PixMapFar(void* native, DWORD size) {
    // 0 can stand for failure because no block starts below 0x10000.
    if (native == nullptr || size == 0 || size > pix::kMaxMapSize)
        return 0;
    return pix::FarMappings::instance().map(native, size);
}

PIXAPI void PixUnmapFar(DWORD far_addr) {
    pix::FarMappings::instance().unmap(far_addr);
}
