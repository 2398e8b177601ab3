// Expected bytes of PXF files, built field by field from the file layout
// (offsets, widths and values of the format's tables), independently of the
// routines under test.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace pxf_layout {

using Bytes = std::vector<uint8_t>;

inline void put8(Bytes& b, size_t off, unsigned v) {
    b.at(off) = static_cast<uint8_t>(v);
}
inline void put16(Bytes& b, size_t off, unsigned v) {
    b.at(off) = static_cast<uint8_t>(v);
    b.at(off + 1) = static_cast<uint8_t>(v >> 8);
}
inline void put32(Bytes& b, size_t off, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b.at(off + i) = static_cast<uint8_t>(v >> (8 * i));
}
inline unsigned get16(const Bytes& b, size_t off) {
    return b.at(off) | (b.at(off + 1) << 8);
}

// The 64-byte file header.
inline Bytes FileHeader() {
    Bytes b(64, 0);
    std::memcpy(b.data(), "PXF", 3);
    put16(b, 6, 256);
    put16(b, 8, 64);
    put16(b, 10, 1);
    put16(b, 12, 64);
    for (size_t i = 20; i < 64; ++i)
        b[i] = 0xFF;
    return b;
}

// The fields of a descriptor that differ between files.
struct Desc {
    unsigned image_class;
    unsigned line_planar;
    unsigned width;
    unsigned height;
    unsigned bits_per_pixel;
    unsigned levels;
    uint32_t data_size;
    bool version;            // "1.1" (rendered files) or zero bytes (raw scans)
    unsigned pal_entry_bits; // 24, or 0 from the raw-scan header writers
    uint32_t data_offset = 960;
    uint32_t pal_offset = 192;
};

// The 128-byte image descriptor.
inline Bytes Descriptor(const Desc& d) {
    Bytes b(128, 0);
    put16(b, 0, 1);
    put16(b, 2, 128);
    put16(b, 4, d.image_class);
    put16(b, 8, d.line_planar);
    put16(b, 14, d.width);
    put16(b, 16, d.height);
    put8(b, 18, d.bits_per_pixel);
    put8(b, 19, 1);
    put16(b, 20, d.levels);
    put32(b, 24, d.data_size);
    if (d.version)
        std::memcpy(b.data() + 30, "1.1", 3);
    put16(b, 46, 256);
    put16(b, 48, d.pal_entry_bits);
    put32(b, 54, d.data_offset);
    put32(b, 58, d.pal_offset);
    for (size_t i = 70; i < 128; ++i)
        b[i] = 0xFF;
    return b;
}

// A rendered file's descriptor: one byte a pixel.
inline Desc Rendered(unsigned image_class, unsigned w, unsigned h, unsigned levels) {
    return {image_class, 0, w, h, 8, levels, static_cast<uint32_t>(w) * h, true, 24};
}

// A raw scan's descriptor by scan mode (0 colour, 1 gray, 2 optimised
// gray, 3 black and white).
inline Desc Raw(int mode, unsigned w, unsigned h, unsigned levels, unsigned pal_entry_bits) {
    switch (mode) {
    case 0:
        return {0, 1, w, h, 24, levels, static_cast<uint32_t>(w) * h * 3, false, pal_entry_bits};
    case 2:
        return {1, 1, w, h, 24, levels, static_cast<uint32_t>(w) * h * 3, false, pal_entry_bits};
    case 3:
        return {
            1, 0, w, h, 1, levels, static_cast<uint32_t>((w + 7) / 8) * h, false, pal_entry_bits};
    default:
        return {1, 0, w, h, 8, levels, static_cast<uint32_t>(w) * h, false, pal_entry_bits};
    }
}

// The creation palette of a ramp of n entries with the given step, every
// later entry (63, 63, 63).
inline Bytes RampPalette(int n, int step) {
    Bytes b(768);
    for (int i = 0; i < 256; ++i)
        b[3 * i] = b[3 * i + 1] = b[3 * i + 2] = static_cast<uint8_t>(i < n ? i * step : 63);
    return b;
}

// The level map for L levels: trunc(s / (256 / L)) in single precision.
inline Bytes LevelMap(int levels) {
    Bytes b(256);
    const float step = 256.0f / static_cast<float>(levels);
    for (int s = 0; s < 256; ++s) {
        const int v = static_cast<int>(static_cast<float>(s) / step);
        b[s] = static_cast<uint8_t>(v > 255 ? 255 : v);
    }
    return b;
}

inline Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

} // namespace pxf_layout
